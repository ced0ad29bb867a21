#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

// A troca HTTP do programa, a mesma para o Mercado Pago e para a atualização. Cada troca roda numa
// linha de execução de trabalho, com o próprio QNetworkAccessManager e laço de eventos; chamada da
// linha da interface, a interface só espera o trabalhador (sem laço aninhado: nenhum timer ou clique
// reentra no meio do trabalho).

// Prazos de uma troca. Os padrões são os do produto; os testes os encurtam.
struct TLimitesRede {
    int ConexaoMs = 10000; // até o pedido sair
    int OciosoMs = 20000;  // sem nenhum sinal do servidor; recomeça a cada byte que chega
    int TotalMs = 0;       // > 0: teto da troca inteira, por mais que o servidor dê sinal de vida
};

// Até onde um redirecionamento é seguido. Um pedido com Authorization só segue na mesma origem,
// qualquer que seja a escolha: o token nunca vai para outro servidor.
enum class TRedirecionamento {
    rdMesmaOrigem, // mesmo esquema, máquina e porta
    rdSemRebaixar  // qualquer servidor, nunca de https para http
};

struct TChamadaHttp {
    QByteArray Metodo = QByteArrayLiteral("GET");
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;
    TLimitesRede Limites;
    TRedirecionamento Redirecionamento = TRedirecionamento::rdMesmaOrigem;
    qint64 TamanhoMaximo = -1; // corpo acima disso: a troca é interrompida e não responde; -1, sem teto
    int AtrasoMs = 0;          // pausa antes de mandar (no trabalhador, nunca na interface)
    // Com destino, só o corpo de uma resposta 200 é gravado nele, à medida que chega, sem ficar na
    // memória; cada bloco gravado é avisado a AoReceber(gravados, total do Content-Length ou -1), na
    // linha de execução da troca.
    QIODevice* Destino = nullptr;
    std::function<void(qint64, qint64)> AoReceber;
};

struct TRetornoHttp {
    bool Respondeu = false; // houve resposta HTTP (qualquer código) e nenhum prazo ou teto a cortou
    int Status = 0;
    QByteArray Corpo; // vazio quando o corpo foi para o destino
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    bool RedirecionamentoRecusado = false; // o 3xx não foi seguido (outra origem, menos seguro, em laço)
    // Por que não respondeu (prazo, teto, gravação, rede). Com resposta, a queixa da rede, se houve
    // (corpo cortado, redirecionamento recusado); vazio quando tudo correu bem.
    QString Erro;

    // Valor do cabeçalho da resposta, sem diferença de maiúsculas no nome; vazio quando não veio.
    QByteArray Cabecalho(const QByteArray& nome) const;
};

// Executa a troca e espera o fim: na linha de execução da interface, num trabalhador; numa de
// fundo, ali mesmo.
TRetornoHttp ExecutarHttp(const TChamadaHttp& chamada);

// Executa a troca numa tarefa de fundo e volta na hora; `aoTerminar` roda uma vez, depois, na linha de
// execução da interface (não roda se o programa fechou no meio). O destino, se houver, é usado na
// tarefa: precisa viver até o fim.
void ExecutarHttpEmSegundoPlano(TChamadaHttp chamada, std::function<void(const TRetornoHttp&)> aoTerminar);
