// The window's built-in icon as XPM text (32 x 32, one character a pixel).
#pragma once

extern const char* windowIconXpm[];
