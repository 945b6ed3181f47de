#pragma once

#include <QImage>
#include <QWidget>

namespace tavorin {

// Shows the picture of the last redraw, unscaled, from its top-left corner.
class ChartPicture final : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return m_picture; }

 signals:
  // The picture is to be drawn again at the new size.
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage m_picture;
};

}  // namespace tavorin
