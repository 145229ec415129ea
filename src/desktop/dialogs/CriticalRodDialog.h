#pragma once

// The search for the critical rod position, from the Settings menu: it runs on a copy of the
// model in a worker thread with a progress bar and Cancel, then shows the answer and offers to
// set the rod there. The live model is never touched here; the window sets the rod when the
// user asks for it.

#include "lattice/CriticalRod.h"
#include "text/Catalog.h"

#include <QDialog>
#include <QFutureWatcher>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lattisim {

class CriticalRodDialog : public QDialog {
    Q_OBJECT
public:
    explicit CriticalRodDialog(Catalog& texts, QWidget* parent = nullptr);
    // Stops a search still going and waits for its thread.
    ~CriticalRodDialog() override;

    // Starts the search on a copy of the model and shows the dialog modally.
    void Search(const LatticeModel& model);
    bool Searching() const { return Watcher_.isRunning(); }

    QProgressBar* Progress() const { return Progress_; }
    QLabel* ResultText() const { return ResultText_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    QPushButton* SetRodButton() const { return SetRodButton_; }
    QPushButton* CloseButton() const { return CloseButton_; }

signals:
    // The user asked for the rod at this whole position.
    void RodPositionChosen(int position);

protected:
    void reject() override;

private:
    void ShowResult();
    QString Text(int entry) const;
    QString Growth(double value) const;

    Catalog& Texts_;
    QFutureWatcher<std::optional<CriticalRodResult>> Watcher_;
    int OfferedPosition_ = 0;
    QProgressBar* Progress_ = nullptr;
    QLabel* ResultText_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
    QPushButton* SetRodButton_ = nullptr;
    QPushButton* CloseButton_ = nullptr;
};

} // namespace lattisim
