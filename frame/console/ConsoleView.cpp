/*
 * Draws the tail of the DebugConsole output and a typed line into two labels, and builds the
 * objects that hold them. Each Update takes in typed characters, then Backspace, Return and the
 * arrows, and calls Refresh only if something changed or new lines were written. Build puts the
 * tap counter on the root and the view on a hidden child: taps on the clear button lower the
 * counter, and the activator's Update then shows the child, which enables the view.
 */
#include "frame/console/ConsoleView.h"

#include <algorithm>

#include "frame/console/ConsoleActivator.h"
#include "frame/console/ConsoleCommands.h"
#include "frame/console/DebugConsole.h"
#include "frame/console/DevelopmentBuild.h"
#include "platform/ui/Input.h"

namespace {
// Drops the last UTF-8 code point.
void PopCodePoint(std::string& s) {
    // Continuation bytes have the form 10xxxxxx, so bytes are dropped up to and including the
    // first that is not one. For "é", stored as C3 A9, A9 goes first and the loop stops after C3.
    // A plain ASCII character takes one pass.
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

Text* MakeText(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
               Vector2 offsetMax, int size) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetOffsetMin(offsetMin);
    r->SetOffsetMax(offsetMax);
    auto* t = r->gameObject()->AddComponent<Text>();
    t->fontSize = size;
    t->color = Color(0.85f, 1, 0.85f, 1);
    t->raycastTarget = false;
    t->alignment = TextAnchor::LowerLeft;
    return t;
}
}  // namespace

void ConsoleView::OnEnable() {
    DebugConsole::CaptureLog();
    _shownWritten = ~uint64_t{0};
    // Lines may have been written while the console was hidden, so the labels are filled at once
    // instead of on the next Update.
    Refresh();
}

void ConsoleView::Update() {
    bool changed = false;
    // Characters come before the keys, so text typed in the same frame as Return is part of the
    // line that runs. The unsigned cast below lets UTF-8 bytes from 0x80 up pass where char is
    // signed.
    for (char c : Input::inputString()) {
        // Typed text only; Return and Backspace come as keys.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            _line += c;
            changed = true;
        }
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !_line.empty()) {
        PopCodePoint(_line);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Return) && !_line.empty()) {
        DebugConsole::Execute(_line);
        _line.clear();
        // Back to the newest line, so the reply is in view even if the user had scrolled up.
        _scroll = 0;
        changed = true;
    }
    const int total = static_cast<int>(DebugConsole::Output().size());
    if (Input::GetKeyDown(KeyCode::UpArrow)) {
        // The limit keeps a full page in view: with 50 lines and 18 visible, scrolling stops at
        // 32, where the oldest 18 show. With fewer lines than fit it stays 0.
        _scroll = std::min(_scroll + 1, std::max(0, total - VisibleLines));
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::DownArrow)) {
        _scroll = std::max(0, _scroll - 1);
        changed = true;
    }
    // Compares the running count and not the output's size, which stays at its capacity once full
    // although lines still change.
    if (changed || DebugConsole::LinesWritten() != _shownWritten) Refresh();
}

void ConsoleView::Refresh() {
    // Read before the output is copied: a line arriving in between from another thread leaves this
    // count behind and causes one more Refresh. In the other order that line could stay unshown.
    _shownWritten = DebugConsole::LinesWritten();
    const auto output = DebugConsole::Output();
    const int total = static_cast<int>(output.size());
    const int end = std::max(0, total - _scroll);
    const int begin = std::max(0, end - VisibleLines);
    std::string text;
    for (int i = begin; i < end; ++i) {
        if (i > begin) text += '\n';
        text += output[static_cast<size_t>(i)];
    }
    if (OutputText) OutputText->text = text;
    if (InputText) InputText->text = "> " + _line + "_";
}

SceneObject* ConsoleView::Build(Transform* parent) {
    if (!DevelopmentBuild::IsOn) return nullptr;
    RectTransform* root = RectTransform::Create("DeveloperConsole", parent);
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = 900;

    // The console itself, hidden until the fourth tap.
    RectTransform* panel = RectTransform::Create("Console", root->transform());
    // Made inactive before its components are added, so both labels are set by the time the panel
    // is shown and OnEnable fills them.
    panel->gameObject()->SetActive(false);
    panel->SetAnchors({0, 0.35f}, {1, 1});
    panel->SetOffsetMin({0, 0});
    panel->SetOffsetMax({0, 0});
    panel->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.8f);  // also keeps taps off the game
    panel->gameObject()->AddComponent<ConsoleCommands>();
    auto* view = panel->gameObject()->AddComponent<ConsoleView>();
    // The bottom offset of 40 leaves room for the input line, which takes the strip from 6 to 34.
    view->OutputText = MakeText("Output", panel->transform(), {0, 0}, {1, 1}, {12, 40}, {-12, -8}, 16);
    view->InputText = MakeText("Input", panel->transform(), {0, 0}, {1, 0}, {12, 6}, {-12, 34}, 18);
    view->InputText->color = Color::white();

    // The hidden button: a clear square in the top-left corner.
    RectTransform* tap = RectTransform::Create("ConsoleTap", root->transform());
    tap->SetAnchors({0, 1}, {0, 1});
    tap->SetPivot({0, 1});
    tap->SetSizeDelta({48, 48});
    tap->SetAnchoredPosition({0, 0});
    // Fully transparent, but it gives the button an area that can be tapped.
    tap->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    auto* button = tap->gameObject()->AddComponent<Button>();
    // Sits on the root because the panel starts inactive, and an Update there would not run to
    // show it.
    auto* activator = root->gameObject()->AddComponent<ConsoleActivator>();
    activator->ConsoleObject = panel->gameObject();
    button->onClick.AddListener(activator, [activator] { activator->TryActivateConsole(); });
    return root->gameObject();
}
