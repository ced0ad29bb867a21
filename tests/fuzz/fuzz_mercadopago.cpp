// Leitores das respostas do Mercado Pago (payments/mercadopago.h) com qualquer status e corpo: só
// recusam com EMercadoPago, e o que leem faz sentido para o lançamento (número da cobrança, estado
// conhecido, valor finito, data de aprovação só quando aprovado). Datas lidas voltam iguais.
#include "payments/mercadopago.h"
#include "tests/fuzz/alvo.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

void Data(const QString& texto) {
    const QDateTime d = LerDataHoraMP(texto);
    if (!d.isValid()) return;
    // em UTC com milissegundos, como o Mercado Pago escreve: o mesmo instante (o ano, com quatro
    // algarismos, pode passar de 9999 ou cair abaixo de 1000 só pela troca do fuso)
    const QDateTime u = d.toUTC();
    if (u.date().year() < 1000 || u.date().year() > 9999) return;
    const QString utc = u.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    const QDateTime de_novo = LerDataHoraMP(utc);
    Exigir(de_novo.isValid() && de_novo.toMSecsSinceEpoch() == d.toMSecsSinceEpoch(),
           QStringLiteral("\"%1\" lido como %2, que não volta").arg(texto, utc));
}

void Pagamento(const TPagamentoMP& p, bool pedido) {
    Exigir(!p.Id.isEmpty(), QStringLiteral("lido sem número"));
    Exigir(std::isfinite(p.Valor), QStringLiteral("valor não finito: %1").arg(p.Valor));
    Exigir(std::isfinite(p.Estornado) && p.Estornado >= 0,
           QStringLiteral("estorno inválido: %1").arg(p.Estornado));
    if (pedido) {
        static const QStringList conhecidos{QStringLiteral("approved"), QStringLiteral("cancelled"),
                                            QStringLiteral("refunded"), QStringLiteral("charged_back"),
                                            QStringLiteral("pending"),  QStringLiteral("expired"),
                                            QStringLiteral("failed")};
        Exigir(conhecidos.contains(p.Status), QStringLiteral("estado desconhecido: %1").arg(p.Status));
        Exigir(!p.Aprovado.isValid() || p.Status == QLatin1String("approved"),
               QStringLiteral("data de aprovação num pedido %1").arg(p.Status));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho < 2) return 0;
    TRetornoHttp r;
    r.Respondeu = true;
    r.Status = (dados[0] | dados[1] << 8) % 600;
    r.Corpo = QByteArray(reinterpret_cast<const char*>(dados + 2), static_cast<qsizetype>(tamanho - 2));
    Data(QString::fromUtf8(r.Corpo));

    QJsonObject o;
    try {
        o = LerRespostaMP(r);
    } catch (const EMercadoPago& e) {
        Exigir(!e.Mensagem().isEmpty(), QStringLiteral("recusa sem mensagem"));
        return 0;
    }
    Exigir(r.Status >= 200 && r.Status <= 299, QStringLiteral("status %1 aceito").arg(r.Status));
    for (const bool pedido : {true, false}) {
        try {
            Pagamento(pedido ? LerPedidoMP(o) : LerPagamentoMP(o), pedido);
        } catch (const EMercadoPago& e) {
            Exigir(!e.Mensagem().isEmpty(), QStringLiteral("recusa sem mensagem"));
        }
    }
    for (const char* campo : {"last_updated_date", "date_of_expiration", "date_approved"})
        Data(o.value(QLatin1String(campo)).toString());
    return 0;
}
