// The placement modes live with the rectangle in the engine.
#pragma once
#include "engine/align.h"
