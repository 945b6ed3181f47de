// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_picture.h"

#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart/geometry.h"
#include "document/chart_document.h"
#include "window/grid/cell_marks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavorin {

void ChartPicture::Watch(const ChartDocument& document) {
  if (m_document) disconnect(m_document, nullptr, this, nullptr);
  m_document = &document;
  connect(&document, &ChartDocument::chartChanged, this, &ChartPicture::Draw);
  Draw();
}

void ChartPicture::SetView(ChartView view) {
  m_view = std::move(view);
  Draw();
}

void ChartPicture::ShowFixed(const ChartState& chart, int height) {
  m_fixed = chart;
  m_fixedHeight = height;
  Draw();
}

void ChartPicture::Draw() {
  if (!m_document && !m_fixed) return;
  const ChartState* shown = m_fixed ? &*m_fixed : &m_document->Chart();
  std::optional<ChartState> viewed;  // a copy only where a view changes it
  if (!m_fixed && m_view) shown = &viewed.emplace(m_view(*shown));
  const QSize size(ChartImageWidth, ChartHeight());
  // Zoomed, or on a denser screen, the chart is drawn afresh at the screen's scale, so its
  // rules and text stay sharp; the copy and the errors are those of the chart's own picture.
  const qreal ratio = devicePixelRatioF();
  const int scale = std::clamp(static_cast<int>(std::ceil(ratio * m_zoom)), 1, MaxChartScale);
  QImage picture, screen;
  QString failure;
  try {
    DrawChart(*shown, size, picture);
    if (scale > 1) DrawChart(*shown, size, screen, scale);
  } catch (const ChartFloatError& error) {
    failure = error.message();  // what was drawn before the bad value is shown
  }
  m_picture = picture;
  m_screen = screen;
  m_ratio = ratio;
  if (!m_screen.isNull())
    m_screen.setDevicePixelRatio(double(m_screen.width()) / (double(m_picture.width()) * m_zoom));
  update();
  emit drawn();
  if (failure.isEmpty()) {
    m_standingFailure.clear();
    return;
  }
  // A resize drag over a chart that cannot be drawn fails at every step: one report.
  if (failure == m_standingFailure) return;
  m_standingFailure = failure;
  emit drawingFailed(failure);
}

void ChartPicture::SetZoom(int zoom, int held) {
  const bool same = zoom == m_zoom && held == m_held;
  m_zoom = zoom;
  m_held = held;
  setFixedWidth(ChartImageWidth * zoom);
  setMinimumHeight(MinChartImageHeight * held);
  if (!same) Draw();  // at the same scale the picture it has stands
}

int ChartPicture::ChartHeight() const {
  if (m_fixed) return m_fixedHeight;
  return std::max(1, height() / std::max(1, m_zoom));
}

void ChartPicture::paintEvent(QPaintEvent*) {
  const QImage& shown = ScreenPicture();
  // Moved to a screen of another density: drawn afresh once this paint is over.
  if ((m_document || m_fixed) && devicePixelRatioF() != m_ratio)
    QMetaObject::invokeMethod(this, &ChartPicture::Draw, Qt::QueuedConnection);
  QPainter painter(this);
  // Between whole ratios the larger drawing is brought down to the screen's pixels smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), shown.deviceIndependentSize()), shown);
  // Reached by Tab, for its context menu; the chart is drawn on white whatever the palette.
  if (hasFocus()) DrawFocusMark(painter, rect(), palette(), Qt::white);
}

void ChartPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Draw();
}

}  // namespace tavorin
