#pragma once

#include <QString>
#include <QWidget>

// Janela de abertura: logo, título, a linha de situação e a barra de progresso enquanto o banco
// abre e a janela principal é montada.
class TFrmSplash : public QWidget {
public:
    explicit TFrmSplash(QWidget* dono = nullptr);

    // Guarda a situação e redesenha na hora: o laço de eventos ainda não está rodando.
    void Status(const QString& texto, int progresso);

    const QString& Situacao() const { return FStatus; }
    int Progresso() const { return FProgresso; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRect AreaDaSituacao() const; // a linha de situação e a barra: o que Status redesenha
    QString FStatus = QStringLiteral("Iniciando...");
    int FProgresso = 0;
};
