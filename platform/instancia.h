#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

// Uma cópia do programa por sessão do usuário. A primeira pega uma trava com o nome do canal e
// escuta no canal local; uma segunda, sem a trava, pede à primeira que traga a janela à frente e
// termina.
class TInstanciaUnica : public QObject {
public:
    // nome: vazio usa "Filavanto.Instancia-" + o id do usuário.
    explicit TInstanciaUnica(const QString& nome = {});
    ~TInstanciaUnica() override;

    // true: esta é a única cópia (e passa a escutar). false: outra cópia já roda e foi avisada.
    bool Primeira();

    // O que fazer quando outra cópia pedir para ativar a janela (vazio: ignora o pedido, por
    // exemplo enquanto só há a tela de abertura).
    void AoAtivar(std::function<void()> acao) { FAoAtivar = std::move(acao); }

    const QString& Nome() const { return FNome; }

private:
    QString FNome;
    QLocalServer* FServidor = nullptr;
    std::unique_ptr<QLockFile> FTrava;
    std::function<void()> FAoAtivar;
};

// Nome do canal desta sessão do usuário.
QString NomeCanalInstancia();
