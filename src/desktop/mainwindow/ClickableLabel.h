#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace lattisim {

// A label that acts on a click, like the palette labels and the feedback switch.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) {
            event->accept(); // handled here, not again by the panel around the label
            emit Clicked();
        }
    }
};

} // namespace lattisim
