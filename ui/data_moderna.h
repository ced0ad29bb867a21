#pragma once

#include <QDateEdit>

// Seletor de data (só a data, dd/mm/aaaa) com calendário suspenso, desenhado como a lista
// suspensa: moldura arredondada e seta à direita.
class TDataModerna : public QDateEdit {
    Q_OBJECT

public:
    explicit TDataModerna(QWidget* pai = nullptr);

protected:
    // Tab sai do campo, como nos outros: dia, mês e ano se percorrem digitando ou com as setas.
    bool focusNextPrevChild(bool proximo) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QRect AreaSeta() const;
    void PosicionarTexto();
};
