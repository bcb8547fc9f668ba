#pragma once

// The modifier keys held at the moment a handler runs. Alt stands for the
// Option key of the robot maker's own tools.
class KeyboardState
{
public:
    virtual ~KeyboardState() = default;
    virtual bool AltKey() const = 0;
    virtual bool ShiftKey() const = 0;
    virtual bool ControlKey() const = 0;

    static KeyboardState &Current();
    static void Install(KeyboardState *replacement);
};
