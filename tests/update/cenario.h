#pragma once

#include "platform/pastas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/servidor_http.h"
#include "tests/suporte/versao_assinada.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Cenário dos testes de atualização: pasta própria, com a pasta temporária e a de cache do programa (onde
// o instalador cai), e um servidor falso para onde FILAVANTO_URL_ATUALIZACAO aponta. Ao sair, o ambiente
// volta como estava.
class TCenarioAtualizacao {
public:
    TCenarioAtualizacao() : FTmpAntigo(qgetenv("TMPDIR")) {
        QDir(FAmbiente.Pasta()).mkpath(QStringLiteral("tmp"));
        qputenv("TMPDIR", Temp().toUtf8());
        qputenv("FILAVANTO_URL_ATUALIZACAO", Servidor.Endereco(QStringLiteral("/versao.json")).toUtf8());
        qunsetenv("FILAVANTO_ATUALIZACAO_HTTP_LOCAL");
    }
    ~TCenarioAtualizacao() {
        if (FTmpAntigo.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", FTmpAntigo);
        qunsetenv("FILAVANTO_URL_ATUALIZACAO");
        qunsetenv("FILAVANTO_ATUALIZACAO_HTTP_LOCAL");
    }

    QString Pasta() const { return FAmbiente.Pasta(); }
    // Onde o instalador cai: a pasta de cache só do usuário, dentro da do teste.
    QString Temp() const { return PastaCache(); }
    // O que sobrou nela.
    QStringList ArquivosTemp() const {
        return QDir(Temp()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    TAmbienteTeste FAmbiente;
    TServidorHttp Servidor;

private:
    QByteArray FTmpAntigo;
};

inline QString Sha256(const QByteArray& dados) {
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

inline QByteArray DadosAleatorios(qsizetype tamanho, quint32 semente = 7) {
    QByteArray dados(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(semente);
    for (char& c : dados)
        c = char(gerador.bounded(256));
    return dados;
}

// O arquivo de versão como publicado: assinado com a chave de teste.
inline QByteArray Manifesto(const QString& versao, const QString& url, const QString& sha256,
                            qint64 tamanho = 0, const QStringList& novidades = {}) {
    QJsonObject o;
    o.insert(QStringLiteral("versao"), versao);
    o.insert(QStringLiteral("url"), url);
    o.insert(QStringLiteral("sha256"), sha256);
    o.insert(QStringLiteral("data"), QStringLiteral("10/05/2025"));
    o.insert(QStringLiteral("tamanho"), tamanho);
    o.insert(QStringLiteral("novidades"), QJsonArray::fromStringList(novidades));
    return AssinarVersao(QJsonDocument(o).toJson());
}
