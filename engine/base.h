// The empty root class of sprites, screens and controls.
#pragma once

class CBase {
public:
    virtual ~CBase() = default;
};
