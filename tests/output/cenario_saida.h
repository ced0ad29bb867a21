#pragma once

// Cenário comum dos testes da página e da mensagem: banco próprio numa pasta temporária, "hoje"
// fixo e documentos criados pelo serviço de documentos, como as telas fazem.
#include "core/documento.h"
#include "payments/recebimento.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QFile>

#include <functional>
#include <vector>

inline const QDate kHojeSaida(2025, 3, 10);

// Item de preço unitário exato: custo = extras, sem margem, impostos nem falha.
inline TItemDoc ItemDoc(const QString& descricao, double preco, double quantidade = 1,
                        const QString& material = {}, double pesoG = 0) {
    TItemDoc i;
    i.Descricao = descricao;
    i.MaterialNome = material;
    i.P = NovoParams();
    i.P.Extras = preco;
    i.P.Quantidade = quantidade;
    i.P.PesoG = pesoG; // sem preço por kg: o peso não mexe no preço
    return i;
}

class TCenarioSaida {
public:
    TCenarioSaida() {
        DefinirRelogio([] { return QDateTime(kHojeSaida, QTime(9, 30)); });
    }
    ~TCenarioSaida() { DefinirRelogio({}); }

    int Cliente(const QString& nome, const QString& telefone = {}) {
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES (:n, :t)"),
                    {nome, telefone.isNull() ? TValor::Nulo() : TValor(telefone)});
        return static_cast<int>(Banco->UltimoId());
    }

    // Documento salvo pelo serviço; sem embalagem, salvo o que o ajuste mudar.
    int Documento(const QString& tipo, int cliente, const std::vector<TItemDoc>& itens,
                  const std::function<void(TDocumento&)>& ajuste = {}) {
        TDocumento d = NovoDocumento(*Banco, tipo);
        d.ClienteId = cliente;
        d.Embalagem = 0;
        d.Itens = itens;
        if (ajuste) ajuste(d);
        SalvarDocumento(*Banco, d);
        return d.Id;
    }

    // Recebimento com só a chave Pix da loja ligada (QR incluído); o resto desligado.
    static TRecebimento RecebimentoPix() {
        TRecebimento r;
        r.PixAtivo = true;
        r.PixTipo = QStringLiteral("E-mail");
        r.PixChave = QStringLiteral("loja@exemplo.com");
        r.PixNome = QStringLiteral("Oficina 3D");
        r.PixCidade = QStringLiteral("Campinas");
        r.PixQRCode = true;
        return r;
    }

    TBancoTeste Banco;
};

// Texto da página gravada, sem a marca de ordem de bytes (que o teste confere à parte).
inline QString LerPagina(const QString& caminho) {
    QByteArray b = LerArquivo(caminho);
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    return QString::fromUtf8(b);
}
