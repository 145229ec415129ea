#include "desktop/dialogs/DescriptionDialog.h"

#include "documents/RtfReader.h"
#include "text/CatalogEntries.h"
#include "text/FileIO.h"

#include <QDesktopServices>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace lattisim {

namespace {

// A description with pictures may be large; anything beyond this is no description.
constexpr std::size_t MaxDescriptionSize = 32u << 20;

const QColor Teal(0, 128, 128);

} // namespace

DescriptionDialog::DescriptionDialog(Catalog& texts, std::string programDir, QWidget* parent)
    : QDialog(parent), Texts_(texts), ProgramDir_(std::move(programDir)) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, Teal);
    setPalette(teal);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TextView_ = new QTextBrowser(bevel);
    TextView_->setFixedSize(497, 265);
    TextView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines break between words only (Qt's default breaks a word that does not fit its table
    // cell); a table too wide for the viewer scrolls sideways instead.
    TextView_->setWordWrapMode(QTextOption::WordWrap);
    TextView_->setOpenLinks(false);
    connect(TextView_, &QTextBrowser::anchorClicked, this, &DescriptionDialog::FollowLink);
    TextView_->setPlainText("RichEdit1"); // shown until a description is loaded
    auto* inside = new QVBoxLayout(bevel);
    inside->setContentsMargins(5, 5, 5, 5);
    inside->addWidget(TextView_);

    OkButton_ = new QPushButton(this);
    OkButton_->setDefault(true);
    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 6, 7, 6);
    layout->addWidget(bevel);
    layout->addWidget(OkButton_, 0, Qt::AlignHCenter);
    setFixedSize(525, 327);
}

void DescriptionDialog::FollowLink(const QUrl& link) {
    // The reader makes links of web and mail addresses only; the check stays here as well, so
    // that nothing else the viewer might show as a link opens a file or starts a program.
    const QString scheme = link.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        QDesktopServices::openUrl(link);
}

bool DescriptionDialog::Prepare() {
    setWindowTitle(QString::fromStdString(Texts_.CatalogText(catalog::DescriptionMenu)));
    OkButton_->setText(QString::fromStdString(Texts_.CatalogText(catalog::DescriptionOkButton)));

    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(FilePath(), MaxDescriptionSize, bytes))
        return false;
    // A damaged file shows what could be read of it.
    RtfTexts texts;
    texts.PicturePlaceholder = Texts_.CatalogText(catalog::DescriptionPicturePlaceholder);
    const RtfDocument document =
        ReadRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), texts);
    TextView_->setHtml(QString::fromStdString(RtfToHtml(document)));
    // Qt's rich text reads no tab-size: a tab that no stop takes goes to the document's next
    // default stop.
    QTextOption option = TextView_->document()->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    option.setTabStopDistance(std::max(1.0, document.DefaultTab / 15.0));
    TextView_->document()->setDefaultTextOption(option);
    return true;
}

int DescriptionDialog::ShowDescription() {
    Prepare();
    return exec();
}

void DescriptionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

} // namespace lattisim
