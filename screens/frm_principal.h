#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class TRotulo;
class TItemMenu;
class TPagina;

// A única janela do programa: menu lateral escuro com o logo, as seções, os contadores e o rodapé
// com o nome da loja, e a área de conteúdo que mostra uma página por vez. As páginas nascem na
// primeira visita e ficam até o fim.
class TFrmPrincipal : public QWidget {
public:
    explicit TFrmPrincipal(QWidget* pai = nullptr);
    ~TFrmPrincipal() override;

    void AbrirPagina(const QString& chave);
    void AtualizarContadores();

    const QString& Atual() const { return FAtual; }
    TPagina* Pagina(const QString& chave) const { return FPaginas.value(chave); }
    TItemMenu* Menu(const QString& chave) const { return FMenus.value(chave); }
    QWidget* Conteudo() const { return FConteudo; }

    // Traz a janela para a frente (outra cópia do programa pediu).
    void Ativar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void ConstruirMenu();
    TPagina* CriarPagina(const QString& chave);
    bool RolarComRoda(QWheelEvent* evento);

    QWidget* FSidebar = nullptr;
    QWidget* FConteudo = nullptr;
    QWidget* FLogo = nullptr;
    QWidget* FRodape = nullptr;
    TRotulo* FRodapeEmpresa = nullptr;
    QMap<QString, TItemMenu*> FMenus;
    QMap<QString, TPagina*> FPaginas;
    QString FAtual;
    int FProximoTopo = 0;
};

// Ícone da janela: o cubo do logo num quadrado escuro de cantos arredondados, s × s.
QPixmap IconeJanela(int s);
