#include "desktop/mainwindow/LayoutMenus.h"

#include "desktop/DisplayText.h"
#include "text/CatalogEntries.h"
#include "text/ExampleIndex.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace lattisim {

using namespace catalog;

namespace {

// The settings key of the recent list.
constexpr const char* RecentKey = "RecentLayouts";
// A description longer than this many average characters is cut short in its menu item; the
// panel beside the menu shows all of it, in lines of about the other width. Menu and panel
// together stay well inside a laptop's 1366 pixels.
constexpr int DescriptionWidthInCharacters = 70;
constexpr int DescriptionPanelWidthInCharacters = 48;

// Where the description panel stands: level with the highlighted row, right of the menu, else
// left of it; where the screen is too narrow for either, under the menu, else above it; on a
// screen smaller still, over the menu.
QPoint DescriptionPlace(const QRect& menu, const QRect& row, const QSize& panel,
                        const QRect& screen) {
    const auto within = [](int value, int low, int high) {
        return std::max(low, std::min(value, high));
    };
    const int level = within(row.top(), screen.top(), screen.bottom() + 1 - panel.height());
    const int left = within(menu.left(), screen.left(), screen.right() + 1 - panel.width());
    for (const QPoint at :
         {QPoint(menu.right() + 1, level), QPoint(menu.left() - panel.width(), level),
          QPoint(left, menu.bottom() + 1), QPoint(left, menu.top() - panel.height())})
        if (screen.contains(QRect(at, panel)))
            return at;
    return {left, level};
}

// A text shown as a menu item: an "&" of its own would mark a shortcut letter.
QString MenuItemText(QString text) {
    return text.replace('&', "&&");
}

} // namespace

LayoutMenus::LayoutMenus(Catalog& texts, const std::string& examplesFolder, QSettings* settings,
                         QWidget* parent)
    : QObject(parent), Texts_(texts), Settings_(settings) {
    Examples_ = new QMenu(Text(catalog::ExamplesMenu), parent);
    // A tooltip of its own, dressed as Qt's are, that the keyboard brings up too.
    DescriptionPanel_ = new QLabel(parent, Qt::ToolTip);
    DescriptionPanel_->setTextFormat(Qt::PlainText);
    DescriptionPanel_->setWordWrap(true);
    DescriptionPanel_->setForegroundRole(QPalette::ToolTipText);
    DescriptionPanel_->setBackgroundRole(QPalette::ToolTipBase);
    DescriptionPanel_->setAutoFillBackground(true);
    DescriptionPanel_->setFrameShape(QFrame::Box);
    DescriptionPanel_->setMargin(4);
    DescriptionPanel_->setFixedWidth(DescriptionPanelWidthInCharacters *
                                     DescriptionPanel_->fontMetrics().averageCharWidth());
    connect(Examples_, &QMenu::hovered, this, &LayoutMenus::ShowDescription);
    connect(Examples_, &QMenu::aboutToHide, DescriptionPanel_, &QWidget::hide);
    Recent_ = new QMenu(Text(catalog::RecentMenu), parent);
    Recent_->setToolTipsVisible(true);
    BuildExamples(examplesFolder);
    // Another running program may have changed the list since it was last shown.
    connect(Recent_, &QMenu::aboutToShow, this, &LayoutMenus::ShowRecent);
    ShowRecent();
}

QString LayoutMenus::Text(int entry) const {
    return CatalogQText(Texts_, entry);
}

void LayoutMenus::BuildExamples(const std::string& examplesFolder) {
    ExamplesFolder_ = QFileInfo(QString::fromStdString(examplesFolder)).canonicalFilePath();
    const std::vector<Example> examples =
        ReadExamples(examplesFolder, Texts_.CatalogText(CatalogueLanguage));
    if (examples.empty()) {
        Examples_->addAction(Text(NoExamplesItem))->setEnabled(false);
        return;
    }
    const QFontMetrics metrics = Examples_->fontMetrics();
    const int widest = DescriptionWidthInCharacters * metrics.averageCharWidth();
    for (const Example& example : examples) {
        const QString title = QString::fromStdString(example.Title);
        const QString description = QString::fromStdString(example.Description);
        const QString caption =
            description.isEmpty()
                ? title
                : Text(ExampleItem)
                      .arg(title, metrics.elidedText(description, Qt::ElideRight, widest));
        QAction* item = Examples_->addAction(MenuItemText(caption));
        item->setToolTip(description.isEmpty() ? title : description);
        item->setStatusTip(description);
        item->setData(description);
        const QString path = QString::fromStdString(example.Path);
        connect(item, &QAction::triggered, this, [this, path] {
            if (Load)
                Load(path);
        });
    }
}

void LayoutMenus::ShowDescription(QAction* item) {
    const QString description = item ? item->data().toString() : QString();
    if (description.isEmpty() || !Examples_->isVisible()) {
        DescriptionPanel_->hide();
        return;
    }
    DescriptionPanel_->setText(description);
    DescriptionPanel_->setFixedHeight(
        DescriptionPanel_->heightForWidth(DescriptionPanel_->width()));
    const QRect menu = Examples_->geometry();
    DescriptionPanel_->move(
        DescriptionPlace(menu, Examples_->actionGeometry(item).translated(menu.topLeft()),
                         DescriptionPanel_->size(), Examples_->screen()->availableGeometry()));
    DescriptionPanel_->show();
    DescriptionPanel_->raise();
}

void LayoutMenus::ShowRecent() {
    // Not deleted at once: the item that loaded a layout may still be delivering its click.
    for (QAction* old : Recent_->actions()) {
        Recent_->removeAction(old);
        old->deleteLater();
    }
    const RecentLayouts recent = ReadRecent();
    const std::vector<std::string>& paths = recent.Paths();
    const std::vector<std::string> names = ShortLayoutNames(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QString path = QString::fromStdString(paths[i]);
        QAction* item = Recent_->addAction(
            QString("&%1 %2").arg(i + 1).arg(MenuItemText(QString::fromStdString(names[i]))));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    if (paths.empty())
        Recent_->addAction(Text(NoRecentItem))->setEnabled(false);
    Recent_->addSeparator();
    QAction* clear = Recent_->addAction(Text(ClearRecentItem));
    clear->setEnabled(!paths.empty());
    connect(clear, &QAction::triggered, this, &LayoutMenus::ClearRecent);
}

void LayoutMenus::OpenRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        RecentLayouts recent = ReadRecent();
        recent.Remove(path.toStdString());
        KeepRecent(recent);
        if (Tell)
            Tell(QMessageBox::Warning, Text(RecentFileMissing).arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (Load)
        Load(path);
}

bool LayoutMenus::IsExample(const QString& path) const {
    return !ExamplesFolder_.isEmpty() && QFileInfo(path).canonicalPath() == ExamplesFolder_;
}

void LayoutMenus::Remember(const QString& path) {
    if (IsExample(path))
        return;
    RecentLayouts recent = ReadRecent();
    recent.Add(path.toStdString());
    KeepRecent(recent);
}

void LayoutMenus::ClearRecent() {
    KeepRecent(RecentLayouts());
}

QStringList LayoutMenus::RecentPaths() const {
    const RecentLayouts recent = ReadRecent();
    QStringList paths;
    for (const std::string& path : recent.Paths())
        paths << QString::fromStdString(path);
    return paths;
}

RecentLayouts LayoutMenus::ReadRecent() const {
    if (!Settings_)
        return Unsaved_;
    Settings_->sync();
    std::vector<std::string> stored;
    for (const QString& path : Settings_->value(RecentKey).toStringList())
        stored.push_back(path.toStdString());
    return RecentLayouts(stored);
}

void LayoutMenus::KeepRecent(const RecentLayouts& recent) {
    if (Settings_) {
        QStringList paths;
        for (const std::string& path : recent.Paths())
            paths << QString::fromStdString(path);
        if (paths.isEmpty())
            Settings_->remove(RecentKey);
        else
            Settings_->setValue(RecentKey, paths);
        Settings_->sync();
    } else {
        Unsaved_ = recent;
    }
    ShowRecent();
}

} // namespace lattisim
