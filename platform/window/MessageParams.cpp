/*
 * Sorts a message's lParam into a kind and checks a cross-process request against it.
 */
#include "platform/window/MessageParams.h"

namespace ovra::detail {

ParamKind LParamKind(UINT msg) {
    switch (msg) {
    case WM_COPYDATA:
        return ParamKind::CopyData;
    case WM_SETTINGCHANGE:
        return ParamKind::Text;
    case WM_NOTIFY:
        return ParamKind::SenderRecord;
    default:
        return ParamKind::Number;
    }
}

bool MayComeFromAnotherProcess(const WireRequest& request) {
    switch (LParamKind(request.msg)) {
    case ParamKind::Number:
        return !request.copyData && !request.text;
    case ParamKind::CopyData:
        // WM_COPYDATA with lParam 0 and no block passes; the same with a text attached is refused.
        return !request.text && (request.copyData || request.lParam == 0);
    case ParamKind::Text:
        return !request.copyData && (request.text || request.lParam == 0);
    case ParamKind::SenderRecord:
        return false;
    }
    return false;
}

} // namespace ovra::detail
