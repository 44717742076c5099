#pragma once
// Every message box of the system goes through ShowMessageBox, which hands it to the installed sink: the Qt
// programs install the real boxes, tests a fake that records the boxes and answers them.

#include "platform/ui/NativeWindow.h"

#include <memory>
#include <string>

namespace ovra {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Error, Question, Warning, Information };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    NativeWindow* owner = nullptr; // null: no owner window
    std::string text;              // Windows-1252; "&#N;" shows the character it stands for (PageToAnsi)
    std::string caption;           // Windows-1252
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

class MessageBoxSink {
public:
    virtual ~MessageBoxSink() = default;
    // Shows the box and answers the button the user chose.
    virtual MsgResult Show(const MessageBoxRequest& request) = 0;
};

// The answer of a box closed with its first button.
[[nodiscard]] MsgResult FirstButton(MsgButtons buttons);

// Shows a box through the installed sink. Without one (a process with no UI) the box is written to stderr and
// answered with its first button.
MsgResult ShowMessageBox(const MessageBoxRequest& request);

// Installs the process-wide sink and returns the previous one (null restores the stderr fallback).
std::shared_ptr<MessageBoxSink> SetMessageBoxSink(std::shared_ptr<MessageBoxSink> sink);

} // namespace ovra
