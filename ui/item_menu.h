#pragma once

#include <QWidget>

// Uma entrada da barra lateral escura, com contador opcional; no menu estreito, só o ícone.
class TItemMenu : public QWidget {
    Q_OBJECT

public:
    explicit TItemMenu(QWidget* pai = nullptr);

    QString Caption() const { return FCaption; }
    void DefinirCaption(const QString& texto);
    QString Icone() const { return FIcone; }
    void DefinirIcone(const QString& glifo) { FIcone = glifo; } // sem repintar
    bool Ativo() const { return FAtivo; }
    void DefinirAtivo(bool ativo);
    int Contador() const { return FContador; }
    void DefinirContador(int valor); // repinta só quando muda
    bool Hover() const { return FHover; }
    // Só o ícone, centrado, com o contador no canto e o nome na dica (menu estreito).
    bool Compacto() const { return FCompacto; }
    void DefinirCompacto(bool compacto);

signals:
    // Emitted when the left button is pressed and then released inside the entry, with no leave
    // event in between.
    void Clicado();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString FCaption;
    QString FIcone;
    bool FAtivo = false;
    int FContador = 0;
    bool FHover = false;
    bool FPressionado = false;
    bool FCompacto = false;
};
