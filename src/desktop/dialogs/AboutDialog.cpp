#include "desktop/dialogs/AboutDialog.h"

#include "desktop/DisplayText.h"
#include "text/CatalogEntries.h"
#include "text/Version.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <iterator>

namespace lattisim {

namespace {

const QColor Teal(0, 128, 128);

// Tops of the lines on the panel.
constexpr int LineTops[] = {8, 38, 55, 76, 97, 118};
static_assert(std::size(LineTops) == AboutDialog::LineCount);

} // namespace

AboutDialog::AboutDialog(Catalog& texts, QWidget* parent) : QDialog(parent), Texts_(texts) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, Teal);
    setPalette(teal);

    LinesPanel_ = new QFrame(this);
    LinesPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    LinesPanel_->setLineWidth(1);
    LinesPanel_->setAutoFillBackground(true);
    QPalette white = LinesPanel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    LinesPanel_->setPalette(white);
    LinesPanel_->setGeometry(8, 8, 281, 142);

    for (QLabel*& line : Lines_)
        line = new QLabel(LinesPanel_);
    // An Arial-like sans serif: DejaVu Sans comes with the program's packages.
    QFont title("DejaVu Sans");
    title.setPixelSize(19);
    title.setBold(true);
    title.setItalic(true);
    Lines_[TitleLine]->setFont(title);
    QPalette blue = Lines_[TitleLine]->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Lines_[TitleLine]->setPalette(blue);

    OkButton_ = new QPushButton(this);
    OkButton_->setDefault(true);
    OkButton_->setGeometry(111, 162, 75, 27);
    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(298, 201);
}

void AboutDialog::Prepare() {
    const auto text = [this](int entry) { return CatalogQText(Texts_, entry); };
    setWindowTitle(text(catalog::AboutCaption));
    Lines_[TitleLine]->setText(text(catalog::AboutTitle));
    Lines_[TranslationLine]->setText(text(catalog::AboutTranslation));
    Lines_[ModelLine1]->setText(text(catalog::AboutModelLine1));
    Lines_[ModelLine2]->setText(text(catalog::AboutModelLine2));
    Lines_[ProgrammingLine]->setText(text(catalog::AboutProgrammingLine));
    Lines_[VersionLine]->setText(text(catalog::VersionLine).arg(ProgramVersion));
    OkButton_->setText(text(catalog::OkButton));
    for (std::size_t i = 0; i < Lines_.size(); ++i)
        CentreLine(Lines_[i], LineTops[i]);
}

int AboutDialog::ShowAbout() {
    Prepare();
    return exec();
}

// Left edge (panel width - text width) / 2, truncated toward zero: a line wider than the
// panel reaches out equally on both sides and the panel cuts it off there.
void AboutDialog::CentreLine(QLabel* label, int top) {
    const QFontMetrics metrics(label->font());
    const int width = metrics.horizontalAdvance(label->text());
    const int left = (LinesPanel_->width() - width) / 2;
    // A little room on the right for the slant of the last italic letter.
    label->setGeometry(left, top, width + metrics.averageCharWidth() / 2, metrics.height());
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

} // namespace lattisim
