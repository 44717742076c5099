/*
 * Builds the About dialog in code and keeps at most one instance, in g_aboutBox. The constructor
 * creates the widgets with the object names that the language file and FormCreate's findChild
 * lookups rely on. FormCreate then localises the captions and appends the values known only at run
 * time. After that, FitToDesign sizes the box and CentreOnScreen places it. A left-button release
 * on the web-site label, caught by eventFilter, opens the home page and closes the box, and
 * WA_DeleteOnClose frees the box, whose destructor clears the instance pointer.
 */
#include "core/forms/TAboutBox.h"

#include "core/AboutInfo.h"
#include "core/FileRoutines.h"
#include "core/OvraConst.h"
#include "core/SystemRoutines.h"
#include "core/forms/CoreFormsResources.h"
#include "core/forms/LocalizeWidget.h"
#include "platform/shell/SystemInfo.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ovra {
namespace {

// The open box, or null. ShowAboutBox sets it and the destructor clears it, so after a close the
// next ShowAboutBox builds a fresh box.
TAboutBox* g_aboutBox = nullptr;

// The client area the box was designed with, in pixels at 96 per inch. On a denser screen the box grows with
// its fonts; long lines wrap, and the box grows taller when they need more room.
constexpr QSize kDesignedClientSize(387, 327);

// Scales the designed size by logical DPI over 96 and keeps the larger of that and what the layout
// needs. At 144 dpi the scale is 1.5, giving 387*1.5=580.5, rounded to 581 wide, and 491 high
// unless the wrapped lines need more at width 581. The layout must already exist. The fixed size
// stops resizing.
void FitToDesign(QDialog* box) {
    const double scale = box->logicalDpiX() / 96.0;
    const int width =
        std::max(static_cast<int>(std::lround(kDesignedClientSize.width() * scale)), box->minimumSizeHint().width());
    const int height = std::max(static_cast<int>(std::lround(kDesignedClientSize.height() * scale)),
                                box->layout()->totalHeightForWidth(width));
    box->setFixedSize(width, height);
}

// The object name is what localisation and FormCreate find the label by.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // a caption from a language file is text, never markup
    return label;
}

QFont TitleFont() {
    QFont font("Verdana");
    font.setPointSizeF(18); // 24 pixels at 96 per inch, growing with the screen's density
    font.setBold(true);
    return font;
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The system's thousands separator as Windows-1252 bytes; "," when it has none that those bytes can hold.
std::string ThousandsSeparator() {
    // A separator that does not survive the trip to bytes and back unchanged, or an empty one,
    // falls back to ",".
    const QString separator = QLocale::system().groupSeparator();
    const std::string bytes = FromQString(separator);
    return separator.isEmpty() || ToQString(bytes) != separator ? std::string(",") : bytes;
}

// Puts the window's centre on the centre of the primary screen's free area. With no screen the
// position is left as it is. It needs the final size, so it runs after FitToDesign.
void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    // Registers the resources before the pixmap at ":/ovra/OvraScribe.xpm" is loaded, else that
    // path finds nothing.
    InitCoreFormsResources();
    setObjectName("AboutBox");
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Closing deletes the box, and the destructor then clears g_aboutBox.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont formFont("MS Sans Serif");
    formFont.setPointSize(8);
    formFont.setBold(true);
    setFont(formFont);

    auto* coolBar = new QFrame(this);
    coolBar->setObjectName("CoolBar1");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(coolBar);
    auto* panel = new QFrame(coolBar);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* coolLayout = new QVBoxLayout(coolBar);
    coolLayout->setContentsMargins(4, 4, 4, 4);
    coolLayout->addWidget(panel);

    auto* icon = new QLabel(panel);
    icon->setObjectName("Icon");
    icon->setPixmap(QPixmap(":/ovra/OvraScribe.xpm"));
    icon->setFixedSize(32, 32);

    auto* appName = MakeLabel(panel, "LabelAppName", "Ovra");
    auto* appName2 = MakeLabel(panel, "Label1", "Scribe");
    appName->setFont(TitleFont());
    appName2->setFont(TitleFont());
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    nameRow->addWidget(appName);
    nameRow->addWidget(appName2);
    nameRow->addStretch();

    m_labelWebSite = MakeLabel(panel, "LabelWebSite", "Web Site");
    QFont linkFont = m_labelWebSite->font();
    linkFont.setUnderline(true);
    m_labelWebSite->setFont(linkFont);
    SetTextColor(m_labelWebSite, Qt::blue);
    m_labelWebSite->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so eventFilter watches the label for the mouse release.
    m_labelWebSite->installEventFilter(this);

    auto* bevel = new QFrame(panel);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* memorySize = MakeLabel(panel, "cMemorySize", "Kb");
    memorySize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* ok = new QPushButton("OK", panel);
    ok->setObjectName("bOk");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    // Column 0 holds the icon and the full-width rows, and columns 1 and 2 hold the texts. Rows 5
    // and 9 are stretchable gaps that take spare height.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addLayout(nameRow, 0, 1, 1, 2);
    grid->addWidget(MakeLabel(panel, "cVersion", "Version"), 1, 1, 1, 2);
    auto* copyright = MakeLabel(panel, "LabelCopyright", "Copyright");
    auto* author = MakeLabel(panel, "LabelAuthor", "Author");
    copyright->setWordWrap(true);
    author->setWordWrap(true);
    grid->addWidget(copyright, 2, 1, 1, 2);
    grid->addWidget(author, 3, 1, 1, 2);
    grid->addWidget(m_labelWebSite, 4, 1, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(5, 8);
    grid->setRowStretch(5, 1);
    grid->addWidget(bevel, 6, 0, 1, 3);
    auto* system = MakeLabel(panel, "LabelSystem", "LabelSystem");
    system->setWordWrap(true);
    grid->addWidget(system, 7, 0, 1, 3);
    grid->addWidget(MakeLabel(panel, "cMemory", "Memory Available to Windows"), 8, 0, 1, 2);
    grid->addWidget(memorySize, 8, 2);
    grid->setRowStretch(9, 1);
    grid->addWidget(ok, 10, 0, 1, 3, Qt::AlignHCenter);
    grid->setColumnStretch(1, 1);

    // FormCreate runs before sizing because localised and filled-in texts change how much room the
    // wrapped lines need, and centring needs the final size.
    FormCreate();
    FitToDesign(this);
    CentreOnScreen(this);
}

TAboutBox::~TAboutBox() {
    // Clears the pointer only if it still names this box.
    if (g_aboutBox == this)
        g_aboutBox = nullptr;
}

void TAboutBox::FormCreate() {
    // Localisation replaces the designed captions first, so the values added below follow the
    // translated captions. FormCreate runs once, from the constructor, so nothing is appended
    // twice.
    LocalizeForm(this);
    setWindowTitle(windowTitle() + " " + ToQString(OvraConst::ApplicationTitle));
    SetTextColor(findChild<QLabel*>("LabelAppName"), Qt::red);

    auto* version = findChild<QLabel*>("cVersion");
    auto* copyright = findChild<QLabel*>("LabelCopyright");
    auto* author = findChild<QLabel*>("LabelAuthor");
    auto* system = findChild<QLabel*>("LabelSystem");
    auto* memory = findChild<QLabel*>("cMemory");
    auto* memorySize = findChild<QLabel*>("cMemorySize");
    // The version of the library that holds this code, not of the program that loaded it.
    const std::string library = ModuleFileName(reinterpret_cast<const void*>(&ShowAboutBox));
    version->setText(version->text() + " " + ToQString(GetFileVersion(library)));
    copyright->setText(copyright->text() + " " + ToQString(OvraConst::NoticeLine));
    author->setText(ToQString(OvraConst::AuthorLine));
    m_labelWebSite->setText(ToQString(OvraConst::HomePage));
    system->setText(ToQString(GetWindowsVersionText()));
    // The formatted amount is put before the caption text, which holds the unit, "Kb" as designed.
    memorySize->setText(ToQString(FormatMemorySize(TotalPhysicalMemory(), ThousandsSeparator())) + memorySize->text());

    // Each line shows only when its bit is set in AboutLineFlags. A hidden label takes no room in
    // the grid.
    version->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutVersion);
    copyright->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutCopyright);
    author->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutAuthor);
    m_labelWebSite->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutWebSite);
    system->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutSystem);
    memory->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutMemory);
    memorySize->setVisible(OvraConst::AboutLineFlags & OvraConst::AboutMemory); // the amount follows its title
}

// Opens the trimmed label text, the home page set by FormCreate, through the shell. Empty text
// opens nothing, and the box closes either way.
void TAboutBox::LabelWebSiteClick() {
    const std::string address = Trim(FromQString(m_labelWebSite->text()));
    if (!address.empty())
        ExecFile(AsNativeWindow(this), "", address, "", "", kShowRestore);
    close();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the web-site label is consumed. Every other event goes to the
    // base filter.
    if (watched == m_labelWebSite && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LabelWebSiteClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The parent counts only when a box is made; an open box is just shown, raised and activated.
void ShowAboutBox(QWidget* parent) {
    if (!g_aboutBox)
        g_aboutBox = new TAboutBox(parent);
    g_aboutBox->show();
    g_aboutBox->raise();
    g_aboutBox->activateWindow();
}

TAboutBox* AboutBox() {
    return g_aboutBox;
}

} // namespace ovra
