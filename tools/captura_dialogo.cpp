/*
 * Turns a key such as "cliente:3" or "pix:7" into an open dialog, or opens a settings tab, and
 * saves what the window shows as an image. CapturarDialogo splits the key at the colons, checks
 * the parts and the record in the global Banco, prepares the matching dialog and shows it without
 * blocking. CapturarAba works on the main window instead. Both end in GravarCaptura, which also
 * serves other captures; 2 means a bad key or missing record, 1 a failure with a valid key.
 */
#include "tools/captura_dialogo.h"

#include "core/catalogo.h"
#include "core/clientes.h"
#include "core/documento.h"
#include "data/banco.h"
#include "payments/recebimento.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/cadastros/dlg_impressora.h"
#include "screens/cadastros/dlg_material.h"
#include "screens/cadastros/dlg_produto.h"
#include "screens/configuracoes/pag_configuracoes.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/dlg_item.h"
#include "screens/frm_principal.h"
#include "screens/pagamentos/dlg_config_lembrete.h"
#include "screens/pagamentos/dlg_config_mei.h"
#include "screens/pagamentos/dlg_pagamento.h"
#include "screens/pagamentos/dlg_pix.h"
#include "ui/campo_busca.h"
#include "ui/dlg_mensagem.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include <memory>

namespace {

const QString kPaginaComAbas = QStringLiteral("configuracoes");

// Passes the code through so that each check can print its reason and return in one statement.
int Falhar(int codigo, const QString& mensagem) {
    QTextStream(stderr) << mensagem << Qt::endl;
    return codigo;
}

// Número inteiro não negativo; -1 quando o texto não é um.
int LerId(const QString& texto) {
    // "abc", "" and "-5" all give -1. Callers test < 0 when zero is acceptable and <= 0 when a
    // stored record is required.
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// A caixa de mensagem de cada tipo, com um texto que o programa mostra de verdade.
std::unique_ptr<TDlgBase> CaixaDeExemplo(const QString& tipo) {
    struct TExemplo {
        const char* Chave;
        TTipoCaixaMensagem Tipo;
        const char16_t* Texto;
    };
    static const TExemplo exemplos[] = {
        {"informacao", TTipoCaixaMensagem::cmInformacao,
         u"Código Pix copiado. Cole no WhatsApp ou envie ao cliente (Ctrl+V)."},
        {"aviso", TTipoCaixaMensagem::cmAviso,
         u"Cadastre e ative sua chave Pix (ou conecte o Mercado Pago) em Configurações › Recebimentos para "
         u"gerar o QR Code de cobrança."},
        {"erro", TTipoCaixaMensagem::cmErro,
         u"Não foi possível salvar.\n\nO arquivo do banco de dados está somente para leitura: "
         u"C:\\Users\\Oficina\\AppData\\Local\\DBFilavanto\\banco.db"},
        {"pergunta", TTipoCaixaMensagem::cmPergunta, u"Gerar um pedido a partir deste orçamento?"},
    };
    // An unknown type falls out of the loop as a null pointer, which CapturarDialogo turns into
    // the usage message.
    for (const TExemplo& e : exemplos)
        if (tipo == QLatin1String(e.Chave))
            return std::make_unique<TDlgMensagem>(e.Tipo, QString::fromUtf16(e.Texto));
    return nullptr;
}

// Clients, printers and products are loaded into a discarded local, and only the success of the
// load matters. Any type outside the four registers is looked up as a document, which is why
// callers pass "documento" for quotes and orders alike.
bool Existe(const QString& tipo, int id) {
    TBanco& b = *Banco;
    if (tipo == QLatin1String("cliente")) {
        TCliente c;
        return CarregarCliente(b, id, c);
    }
    if (tipo == QLatin1String("material")) return MaterialExiste(b, id);
    if (tipo == QLatin1String("impressora")) {
        TImpressoraInfo i;
        return CarregarImpressora(b, id, i);
    }
    if (tipo == QLatin1String("produto")) {
        TProdutoInfo p;
        return BuscarProduto(b, id, p);
    }
    return !TipoDoDocumento(b, id).isEmpty();
}

} // namespace

// Accepts even "abc:1"; an unknown type is refused later, in CapturarDialogo, with the list of
// valid keys.
bool EhChaveDialogo(const QString& chave) {
    return chave.contains(QLatin1Char(':'));
}

int CapturarDialogo(const QString& chave, const QString& arquivo) {
    const QStringList partes = chave.split(QLatin1Char(':'));
    const QString tipo = partes.first();
    const QString uso =
        QStringLiteral(
            "Chave de diálogo desconhecida: \"%1\". Use cliente:ID, material:ID, "
            "impressora:ID, produto:ID, item:DOC:N, pix:DOC, pagamento:DOC, estorno:DOC, documento:ID, "
            "orcamento:novo, pedido:novo, config:mei, config:lembretes ou "
            "mensagem:informacao, mensagem:aviso, mensagem:erro, mensagem:pergunta.")
            .arg(chave);
    // The branches below choose the dialog by position in this list, so its order must match them.
    const QStringList cadastros = {QStringLiteral("cliente"), QStringLiteral("material"),
                                   QStringLiteral("impressora"), QStringLiteral("produto")};
    // Every branch either fills this pointer or returns, so the common ending can use it without a
    // null test.
    std::unique_ptr<TDlgBase> dlg;

    if (cadastros.contains(tipo)) {
        // The size is tested first, since partes[1] exists only with two parts.
        if (partes.size() != 2 || LerId(partes[1]) < 0) return Falhar(2, uso);
        const int id = LerId(partes[1]);
        // Zero is accepted and skips the lookup because it names no stored record; Preparar
        // receives it as is.
        if (id > 0 && !Existe(tipo, id))
            return Falhar(2, QStringLiteral("Não existe %1 com o id %2.").arg(tipo).arg(id));
        if (tipo == cadastros[0]) {
            // Kept under its concrete type until Preparar has run, then moved to the base pointer,
            // which takes over ownership.
            auto d = std::make_unique<TDlgCliente>();
            d->Preparar(id);
            dlg = std::move(d);
        } else if (tipo == cadastros[1]) {
            auto d = std::make_unique<TDlgMaterial>();
            d->Preparar(id);
            dlg = std::move(d);
        } else if (tipo == cadastros[2]) {
            auto d = std::make_unique<TDlgImpressora>();
            d->Preparar(id);
            dlg = std::move(d);
        } else {
            auto d = std::make_unique<TDlgProduto>();
            d->Preparar(id);
            dlg = std::move(d);
        }
    } else if (tipo == QLatin1String("item") || tipo == QLatin1String("pix")) {
        // "item:7:2" has three parts and "pix:7" two; any other count is a malformed key.
        const int partesEsperadas = tipo == QLatin1String("item") ? 3 : 2;
        if (partes.size() != partesEsperadas || LerId(partes[1]) <= 0) return Falhar(2, uso);
        const int docId = LerId(partes[1]);
        if (!Existe(QStringLiteral("documento"), docId))
            return Falhar(2, QStringLiteral("Não existe documento com o id %1.").arg(docId));
        const TDocumento doc = CarregarDocumento(*Banco, docId);
        if (tipo == QLatin1String("item")) {
            // Items are numbered from 1 in the key, and 0 asks for a new one. In a document with
            // three items, 0 to 3 pass, while 4 and text that is not a number are refused.
            const int n = LerId(partes[2]);
            if (n < 0 || n > static_cast<int>(doc.Itens.size()))
                return Falhar(2, QStringLiteral("O documento %1 não tem o item %2 (tem %3).")
                                     .arg(docId)
                                     .arg(partes[2])
                                     .arg(doc.Itens.size()));
            auto d = std::make_unique<TDlgItem>();
            // Used only when n is 0, with its parameters filled by NovoParams. For "item:7:2" the
            // dialog gets doc.Itens[1] and index 1; for "item:7:0" it gets this item and index -1,
            // which matches no existing one.
            TItemDoc item;
            item.P = NovoParams();
            // No documento, como o editor abre: o aviso de estoque conta os outros itens.
            d->Preparar(n == 0 ? item : doc.Itens[n - 1], n == 0, nullptr, 0, &doc, n - 1);
            dlg = std::move(d);
        } else {
            const TRecebimento rec = CarregarRecebimento(*Banco);
            // Returns 1, not 2: the key is right, but the settings do not allow a Pix charge.
            if (!PixDisponivel(rec))
                return Falhar(1, QStringLiteral("Pix não configurado: cadastre e ative a chave Pix em "
                                                "Configurações › Recebimentos."));
            dlg = std::make_unique<TDlgPix>(doc, rec, -1);
        }
    } else if (tipo == QLatin1String("pagamento") || tipo == QLatin1String("estorno")) {
        if (partes.size() != 2 || LerId(partes[1]) <= 0) return Falhar(2, uso);
        const int docId = LerId(partes[1]);
        if (!Existe(QStringLiteral("documento"), docId))
            return Falhar(2, QStringLiteral("Não existe documento com o id %1.").arg(docId));
        auto d = std::make_unique<TDlgPagamento>();
        // Payment and reversal share one dialog; the second argument is what separates them.
        d->Preparar(docId, tipo == QLatin1String("estorno"), {});
        dlg = std::move(d);
    } else if (tipo == QLatin1String("documento") || tipo == QLatin1String("orcamento") ||
               tipo == QLatin1String("pedido")) {
        // "pedido:novo:TEXTO" mostra a escolha do cliente com TEXTO digitado e a lista dos achados.
        const bool comBusca = partes.size() == 3 && tipo != QLatin1String("documento");
        if (partes.size() != 2 && !comBusca) return Falhar(2, uso);
        auto d = std::make_unique<TDlgDocumento>();
        if (tipo == QLatin1String("documento")) {
            const int id = LerId(partes[1]);
            // Zero is refused here because new documents have their own keys, "orcamento:novo" and
            // "pedido:novo".
            if (id <= 0) return Falhar(2, uso);
            if (!Existe(QStringLiteral("documento"), id))
                return Falhar(2, QStringLiteral("Não existe documento com o id %1.").arg(id));
            d->Preparar(id, QString(), nullptr);
        } else {
            if (partes[1] != QLatin1String("novo")) return Falhar(2, uso);
            d->Preparar(0, tipo == QLatin1String("pedido") ? TipoPedido : TipoOrcamento, nullptr);
        }
        // The dialog is shown before the search because a field can only take the focus in a
        // visible window, and non-modal is set first because modality takes effect on showing. The
        // common show() further down then changes nothing.
        if (comBusca) {
            d->setModal(false);
            d->show();
            d->EdCliente->setFocus();
            d->EdCliente->setText(partes[2]);
            d->EdCliente->Procurar();
        }
        dlg = std::move(d);
    } else if (tipo == QLatin1String("config")) {
        if (partes.size() != 2) return Falhar(2, uso);
        if (partes[1] == QLatin1String("mei"))
            dlg = std::make_unique<TDlgConfigMei>();
        else if (partes[1] == QLatin1String("lembretes"))
            dlg = std::make_unique<TDlgConfigLembrete>();
        else
            return Falhar(2, uso);
    } else if (tipo == QLatin1String("mensagem")) {
        // The size test runs first, so partes[1] is read only when it exists; the assignment then
        // fills dlg and tests it for null in the same condition.
        if (partes.size() != 2 || !(dlg = CaixaDeExemplo(partes[1]))) return Falhar(2, uso);
    } else {
        return Falhar(2, uso);
    }

    // Sem modal: a captura não tem ninguém para fechar o diálogo.
    dlg->setModal(false);
    dlg->show();
    // Lets pending layout and paint events run first; on the offscreen platform the pixels are
    // taken as already painted.
    QApplication::processEvents();
    return GravarCaptura(dlg.get(), arquivo);
}

namespace {

// O que a janela mostra, como imagem.
QPixmap PixelsDaJanela(QWidget* janela) {
    // Na plataforma offscreen (as capturas da documentação e das medidas) a tela é só a memória das
    // janelas: os pixels já pintados saem como estão, sem pintar a janela inteira de novo. Numa tela de
    // verdade outra janela pode estar por cima, e com escala (1,5×) a tela devolve só o canto da janela
    // do tamanho lógico dela: a janela é pintada de novo numa imagem.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && janela->isWindow() &&
        janela->screen() && janela->devicePixelRatioF() == 1.0)
        return janela->screen()->grabWindow(janela->winId());
    // grab() renders the widget itself, so it does not depend on what covers it on the screen, and
    // the image follows the device pixel ratio.
    return janela->grab();
}

} // namespace

int GravarCaptura(QWidget* janela, const QString& arquivo) {
    // Only the ending ".bmp", in upper or lower case, selects BMP. Any other name gets PNG
    // content, so "tela.jpg" would also hold a PNG.
    const char* formato = arquivo.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? "BMP" : "PNG";
    if (!PixelsDaJanela(janela).save(arquivo, formato))
        return Falhar(1, QStringLiteral("Não foi possível gravar %1").arg(arquivo));
    return 0;
}

// The colon is part of the prefix: plain "configuracoes" is not a tab key and opens as an ordinary
// page.
bool EhChaveAba(const QString& chave) {
    return chave.startsWith(kPaginaComAbas + QLatin1Char(':'));
}

int CapturarAba(TFrmPrincipal& janela, const QString& chave, const QString& arquivo) {
    const QString& pagina = kPaginaComAbas;
    // The + 1 skips the colon, so "configuracoes:3" gives 3 and "configuracoes:" gives -1, refused
    // below along with anything past the last tab.
    const int aba = LerId(chave.mid(pagina.size() + 1));
    if (aba < 0 || aba >= TPagConfiguracoes::kQuantidadeAbas)
        return Falhar(2, QStringLiteral("Aba desconhecida: \"%1\". Use configuracoes:0 a configuracoes:%2.")
                             .arg(chave)
                             .arg(TPagConfiguracoes::kQuantidadeAbas - 1));
    janela.AbrirPagina(pagina);
    // The page is fetched after AbrirPagina has opened it. The cast is unchecked and holds only
    // while the page registered under kPaginaComAbas is a TPagConfiguracoes.
    static_cast<TPagConfiguracoes*>(janela.Pagina(pagina))->AbrirAba(aba);
    QApplication::processEvents();
    return GravarCaptura(&janela, arquivo);
}
