/*
 * Carries out the scripted user actions and context-menu entries on the window's page.
 * RunUserAction splits the action at its first colon into a verb and an argument, and Run maps the
 * verb to a UserInput call. Find and Assignment report a missing page, element or '=' by throwing,
 * as Run does. The public functions catch these and turn them into an error message prefixed with
 * the option's name. RunContextMenu looks the entry up by its text, right-clicks the target
 * through `user`, then runs the entry on it.
 */
#include "apps/ovra-browser/UserScript.h"

#include "platform/com/ComError.h"
#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageNode.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserExtensions.h"
#include "platform/text/AnsiText.h"

#include <charconv>
#include <stdexcept>

namespace ovra {
namespace {

// The command line is UTF-8; names and text on the page are the page's text in Windows-1252, as a browser
// hands them over (PageToAnsi).
Element& Find(BrowserWindow& window, const std::string& name) {
    // Throws rather than returns null, so the caller's catch turns the message into `error`.
    if (!window.Page())
        throw std::invalid_argument("the window shows no page");
    if (Element* found = FindNamedElement(window.Page()->GetDocument(), PageToAnsi(name)))
        return *found;
    throw std::invalid_argument("the page has no element named '" + name + "'");
}

// "NAME=REST" split at its first "=".
std::pair<std::string, std::string> Assignment(const std::string& text, const std::string& action) {
    // Split at the first '=', so "q=a=b" gives name "q" and text "a=b".
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        throw std::invalid_argument(action + " needs NAME=...");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

void Run(BrowserWindow& window, UserInput& user, const std::string& verb, const std::string& arg, bool hasArg,
         const std::string& action) {
    // Only verbs that name an element call this; "type", "paste" and the rest take a missing
    // argument as empty text or ignore it.
    const auto needsArg = [&] {
        if (!hasArg)
            throw std::invalid_argument(verb + " needs an argument: " + verb + ":...");
    };
    if (verb == "focus") {
        needsArg();
        user.Focus(Find(window, arg));
    } else if (verb == "blur") {
        user.Blur();
    } else if (verb == "type") {
        user.Type(PageToAnsi(arg));
    } else if (verb == "cut") {
        user.Cut();
    } else if (verb == "paste") {
        user.Paste(PageToAnsi(arg));
    } else if (verb == "drop") {
        needsArg();
        const auto [name, text] = Assignment(arg, action);
        user.DropText(Find(window, name), PageToAnsi(text));
    } else if (verb == "click") {
        needsArg();
        user.Click(Find(window, arg));
    } else if (verb == "choose") {
        needsArg();
        const auto [name, indexText] = Assignment(arg, action);
        int index = -1;
        // The whole text must parse as an int: "2" passes and "-1" reaches ChooseOption, while "",
        // " 2", "+2" and "2x" fail.
        const auto [end, failure] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (failure != std::errc{} || end != indexText.data() + indexText.size())
            throw std::invalid_argument("choose needs an option number: " + indexText);
        user.ChooseOption(Find(window, name), index);
    } else if (verb == "submit") {
        user.PressEnter();
    } else if (verb == "rightclick") {
        needsArg();
        user.RightClick(Find(window, arg));
    } else {
        throw std::invalid_argument("unknown action " + verb);
    }
}

} // namespace

bool RunUserAction(BrowserWindow& window, UserInput& user, const std::string& action, std::string& error) {
    // The first colon splits, so "drop:q=a:b" gives verb "drop" and argument "q=a:b".
    const auto colon = action.find(':');
    const std::string verb = action.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : action.substr(colon + 1);
    try {
        // hasArg separates "focus:", with an empty argument, from "focus", which has none.
        Run(window, user, verb, arg, colon != std::string::npos, action);
        return true;
    } catch (const std::exception& failure) {
        error = "--act " + action + ": " + failure.what();
        return false;
    }
}

bool RunContextMenu(BrowserWindow& window, UserInput& user, const std::string& entry, const std::string& target,
                    std::string& error) {
    try {
        const std::string text = Utf8ToAnsi(entry);
        // The first entry whose Windows-1252 text matches is used. The target is looked up only
        // then, so an unknown entry is reported even when the target is missing too.
        for (const ContextMenuEntry& menu : ListContextMenuEntries()) {
            if (menu.text != text)
                continue;
            Element& element = Find(window, target);
            // The element is right-clicked before the entry runs, as the user opens the menu
            // first.
            user.RightClick(element);
            const HRESULT hr = window.RunContextMenuEntry(menu, element);
            if (Failed(hr)) {
                // The error info text the failed run left is preferred; otherwise a generic
                // message.
                const std::string why = TakeErrorInfoText();
                throw std::runtime_error(why.empty() ? "the entry's page failed" : why);
            }
            return true;
        }
        // Reached only when no entry's text matched.
        throw std::invalid_argument("the page's context menu has no entry '" + entry + "'");
    } catch (const std::exception& failure) {
        error = "--context-menu " + entry + ": " + failure.what();
        return false;
    }
}

} // namespace ovra
