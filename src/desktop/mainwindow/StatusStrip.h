#pragma once

// The strip along the bottom of the main window: five pages of statistics chosen by a tab,
// the simulated time and the N(i)/N(i-1) estimate, the tab that chooses what the cells show,
// the temperature-feedback switch, the names of the fuel's enrichment and the moderator, and
// the control rod's position while it is in.

#include "run/HistoryRecord.h"
#include "text/Catalog.h"
#include "text/NumberText.h"

#include <QFrame>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace lattisim {

class StatusStrip : public QFrame {
    Q_OBJECT
public:
    StatusStrip(Catalog& texts, QWidget* parent = nullptr);

    // The displays of the statistics pages, in this order.
    enum DisplayIndex {
        FastNeutrons,
        SlowNeutrons,
        ProducedPower,
        RemovedPower,
        MaxUranium,
        MinUranium,
        MaxModerator,
        MaxSteam,
        DetectedFast,
        DetectedSlow,
        DisplayCount
    };

    // Writes the record of a generation and the estimate into the displays; the ratio stays
    // blank until it has been measured.
    void ShowRecord(const HistoryRecord& record, std::optional<double> ratio);
    void ShowFeedback(bool on);
    void ShowFuelNames(const QString& enrichment, const QString& moderator);
    // The rod's insertion in percent, shown whenever the rod is not fully out.
    void ShowRodPosition(int percent);

    // The chosen statistics page (0 neutron .. 4 detectors) and colouring (0 neutron,
    // 1 temperatures).
    int StatisticsPage() const;
    int Colouring() const;
    QTabBar* StatisticsTabs() const { return StatisticsTabs_; }
    QTabBar* ColouringTabs() const { return ColouringTabs_; }

    QLabel* TimeDisplay() const { return TimeDisplay_; }
    QLabel* RatioDisplay() const { return RatioDisplay_; }
    QLabel* Display(int index) const { return Displays_[index]; }
    QLabel* FeedbackState() const { return FeedbackState_; }
    QLabel* RodState() const { return RodState_; }

signals:
    void StatisticsPageChosen(int page);
    void ColouringChosen(int colouring);
    // A click anywhere on the feedback switch.
    void FeedbackClicked();
    // A click on the caption of the estimate: the base-value panel is wanted.
    void RatioCaptionClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* BuildStatisticsPages();
    QLayout* BuildClock();
    QWidget* BuildFeedbackSwitch();
    QWidget* BuildFuelNames();
    QString Text(int entry) const;

    Catalog& Texts_;
    DecimalMark Mark_; // of the catalogue's language
    QStackedWidget* Pages_ = nullptr;
    std::array<QLabel*, DisplayCount> Displays_{};
    QTabBar* StatisticsTabs_ = nullptr;
    QTabBar* ColouringTabs_ = nullptr;
    QLabel* TimeDisplay_ = nullptr;
    QLabel* RatioDisplay_ = nullptr;
    QGroupBox* FeedbackBox_ = nullptr;
    QLabel* FeedbackState_ = nullptr;
    QLabel* EnrichmentName_ = nullptr;
    QLabel* ModeratorName_ = nullptr;
    QLabel* RodState_ = nullptr;
};

} // namespace lattisim
