#pragma once

// File > Examples and File > Recent: the example layouts shipped beside the program, each
// with its description, and the layouts the user saved or loaded last, kept in the user's
// settings. An example's item shows as much of its description as a menu of a sensible width
// holds; the whole of it stands beside the menu while the item is highlighted, by the mouse
// or the keyboard.

#include "text/Catalog.h"
#include "text/RecentLayouts.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QSettings;
class QWidget;

namespace lattisim {

class LayoutMenus : public QObject {
    Q_OBJECT
public:
    // The examples are read from examplesFolder once, in the catalogue's language. The recent
    // layouts are kept in settings, read afresh whenever they change so that two running
    // programs do not drop each other's; without settings they last as long as this object.
    LayoutMenus(Catalog& texts, const std::string& examplesFolder, QSettings* settings,
                QWidget* parent);

    QMenu* ExamplesMenu() const { return Examples_; }
    QMenu* RecentMenu() const { return Recent_; }

    // Loads a layout as File > Load does.
    std::function<void(const QString& path)> Load;
    // Tells the user something.
    std::function<void(QMessageBox::Icon icon, const QString& text)> Tell;

    // A layout was saved or loaded: it goes to the top of the recent list, unless it is one of
    // the examples, which have a menu of their own.
    void Remember(const QString& path);
    // Whether a layout file is one of the examples.
    bool IsExample(const QString& path) const;
    void ClearRecent();
    QStringList RecentPaths() const;

private:
    QString Text(int entry) const;
    void BuildExamples(const std::string& examplesFolder);
    void ShowDescription(QAction* item);
    void ShowRecent();
    void OpenRecent(const QString& path);
    RecentLayouts ReadRecent() const;
    void KeepRecent(const RecentLayouts& recent);

    Catalog& Texts_;
    QSettings* Settings_;
    QString ExamplesFolder_; // canonical; empty when there is none
    RecentLayouts Unsaved_;  // the list while there are no settings
    QMenu* Examples_ = nullptr;
    QLabel* DescriptionPanel_ = nullptr; // the whole description of the highlighted example
    QMenu* Recent_ = nullptr;
};

} // namespace lattisim
