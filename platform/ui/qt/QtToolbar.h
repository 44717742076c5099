#pragma once
// The toolbar control on Qt: a row of tool buttons inside its parent widget. Split buttons get an arrow
// button of their own, whole drop-down buttons an arrow drawn on them; tool tips are asked for when the
// mouse rests on a button. InstallQtToolbars makes it and the Qt pop-up menus the process's controls.

#include "platform/ui/ToolbarControl.h"

#include <QWidget>

#include <map>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace ovra {

class QtToolbar final : public QWidget, public ToolbarControl {
public:
    explicit QtToolbar(QWidget* parent);

    void SetEvents(ToolbarEvents events) override { m_events = std::move(events); }
    void SetImageList(std::string_view name) override;
    void SetBitmapSize(int32_t cx, int32_t cy) override;
    int32_t AddString(std::string_view text) override;
    void AddButtons(std::span<const ToolbarButton> buttons) override;
    void AutoSize() override;
    [[nodiscard]] uint32_t GetExtendedStyle() const override { return m_extendedStyle; }
    void SetExtendedStyle(uint32_t style) override;
    bool SetButtonInfo(int32_t id, uint32_t mask, int32_t image, std::string_view text) override;
    [[nodiscard]] UiSize GetButtonSize() const override;
    [[nodiscard]] UiSize GetMaxSize() const override;
    [[nodiscard]] std::optional<UiRect> GetScreenRect(int32_t id) const override;
    void Show(bool show) override { setVisible(show); }
    [[nodiscard]] bool IsShown() const override { return !isHidden(); }
    [[nodiscard]] NativeWindow* Window() const override;
    // The window belongs to the logic's handle of the control (InstallQtToolbars).
    [[nodiscard]] HWND Handle() const override { return 0; }

    // The button widget of a command id (for tests and pictures); null when there is none.
    [[nodiscard]] QToolButton* ButtonWidget(int32_t id) const;
    [[nodiscard]] QToolButton* ArrowWidget(int32_t id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        ToolbarButton button;
        QToolButton* widget = nullptr;
        QToolButton* arrow = nullptr; // split buttons only
        QWidget* separator = nullptr;
    };
    void Clicked(const Entry& entry);
    void UpdateArrows();
    [[nodiscard]] const Entry* Find(int32_t id) const;

    ToolbarEvents m_events;
    std::string m_imageList;
    QSize m_bitmapSize{16, 15};
    std::vector<std::string> m_strings;
    std::vector<Entry> m_entries;
    uint32_t m_extendedStyle = 0;
    QHBoxLayout* m_layout;
};

// Makes Qt toolbars and Qt pop-up menus the process's controls. Called by a Qt program once its
// QApplication exists.
void InstallQtToolbars();

} // namespace ovra
