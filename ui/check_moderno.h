#pragma once

#include <QCheckBox>

// Caixa de marcar pintada sobre a cor do que está atrás dela, com o quadrado no estilo das
// caixas de texto (anel de foco, marcado em índigo).
class TCheckModerno : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckModerno(QWidget* pai = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    QSize sizeHint() const override;
};
