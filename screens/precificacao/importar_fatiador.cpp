#include "screens/precificacao/importar_fatiador.h"

#include "core/formatacao.h"
#include "platform/tarefas.h"
#include "screens/precificacao/painel_parametros.h"
#include "ui/combo_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// O leitor reconhece o formato pela assinatura; a extensão só filtra o que a janela mostra e o que
// se aceita arrastar. ".gcode.3mf" termina em ".3mf".
const QStringList kExtensoes = {QStringLiteral("gcode"), QStringLiteral("gco"), QStringLiteral("g"),
                                QStringLiteral("bgcode"), QStringLiteral("3mf")};

const QString kTextoBotao = QStringLiteral("Importar do fatiador");
const QString kDicaBotao = QStringLiteral(
    "Peso e tempo do G-code, .bgcode ou 3MF fatiado (também dá para arrastar o arquivo para cá)");
constexpr char16_t kGlifo = 0xE8E5;
constexpr int kDuracaoNotaMs = 6000;
constexpr int kAlturaNota = 18;

QString Extensao(const QString& nome) {
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? QString() : nome.mid(ponto + 1).toLower();
}

// Em centésimos de grama, como o campo do peso mostra: "52,29 g".
QString Gramas(double g) {
    return FormatarMascara(g, 0, 2, true) + QStringLiteral(" g");
}

// "Placa 2  ·  9,5 g  ·  30 min", "Placa 3  ·  sem peso  ·  1h"
QString RotuloPlaca(const QString& nome, const TPlacaFatiada& p) {
    const QString sep = QStringLiteral("  \u00B7  ");
    return nome + sep + SeTexto(p.SemPeso, QStringLiteral("sem peso"), Gramas(p.Gramas)) + sep +
           FormatarHoras(p.Horas);
}

} // namespace

QString FiltroFatiador() {
    QStringList padroes;
    for (const QString& e : kExtensoes)
        padroes << QStringLiteral("*.") + e;
    return QStringLiteral("Arquivos do fatiador (%1)").arg(padroes.join(QLatin1Char(' ')));
}

bool EhArquivoFatiador(const QString& nome) {
    return kExtensoes.contains(Extensao(QFileInfo(nome).fileName()));
}

QString NomeSemExtensao(const QString& nome) {
    QString base = QFileInfo(nome).fileName();
    // Um nome só de extensão (".gcode") fica como está.
    while (base.lastIndexOf(QLatin1Char('.')) > 0 && kExtensoes.contains(Extensao(base)))
        base.truncate(base.lastIndexOf(QLatin1Char('.')));
    return base;
}

QString ArquivoArrastado(const QMimeData* dados) {
    if (!dados || !dados->hasUrls()) return {};
    const QList<QUrl> urls = dados->urls();
    // Vários arquivos de uma vez: não há como saber qual seria a peça.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString caminho = urls.front().toLocalFile();
    return EhArquivoFatiador(caminho) ? caminho : QString();
}

QString TextoImportacao(const TImportacaoFatiador& i) {
    QStringList marcas;
    if (i.Somadas)
        marcas << QStringLiteral("%1 placas somadas").arg(i.Placas);
    else if (i.Placa.Filamentos.size() > 1)
        marcas << QStringLiteral("%1 filamentos somados").arg(i.Placa.Filamentos.size());
    if (i.Placa.PesoEstimado) marcas << QStringLiteral("estimado");
    const QString entre =
        SeTexto(marcas.isEmpty(), QString(),
                QStringLiteral(" (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    const QString origem = i.Placas > 1 && !i.Somadas
                               ? QStringLiteral("da placa %1 de %2").arg(i.Placa.Numero).arg(i.Arquivo)
                               : QStringLiteral("de ") + i.Arquivo;
    if (i.Placa.SemPeso)
        return QStringLiteral("Do fatiador: %1%2 %3; o arquivo não traz o peso")
            .arg(FormatarHoras(i.Placa.Horas), entre, origem);
    return QStringLiteral("Do fatiador: %1%2 e %3 %4")
        .arg(Gramas(i.Placa.Gramas), entre, FormatarHoras(i.Placa.Horas), origem);
}

TDlgPlacaFatiador::TDlgPlacaFatiador(const TLeituraFatiador& leitura, const QString& arquivo, QWidget* pai)
    : TDlgBase(pai), FLeitura(leitura), FArquivo(arquivo) {
    DefinirTamanho(520, 270);
    DefinirCabecalho(
        kTextoBotao,
        QStringLiteral("O arquivo tem %1 placas: importe uma ou todas somadas").arg(leitura.Placas.size()),
        Glifo(kGlifo));
    FBtSalvar->DefinirCaption(QStringLiteral("Importar"));
    FBtSalvar->AjustarLargura();
    CbPlaca = CriarCombo(FCorpo, 28, 18, 464, QStringLiteral("Placa"));
    // Id 0: todas somadas; as outras pelo número da placa.
    CbPlaca->AdicionarId(RotuloPlaca(QStringLiteral("Todas as placas somadas"), SomarPlacas(leitura.Placas)),
                         0);
    for (const TPlacaFatiada& p : leitura.Placas)
        CbPlaca->AdicionarId(RotuloPlaca(QStringLiteral("Placa %1").arg(p.Numero), p), p.Numero);
    CbPlaca->setCurrentIndex(0);
}

std::optional<TImportacaoFatiador> TDlgPlacaFatiador::Executar(const TLeituraFatiador& leitura,
                                                               const QString& arquivo) {
    TDlgPlacaFatiador d(leitura, arquivo);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.Escolha();
}

TImportacaoFatiador TDlgPlacaFatiador::Escolha() const {
    TImportacaoFatiador i;
    i.Arquivo = FArquivo;
    i.Placas = static_cast<int>(FLeitura.Placas.size());
    const int numero = CbPlaca->IdSelecionado();
    const TPlacaFatiada* p = ProcurarPlaca(FLeitura, numero);
    i.Somadas = !p;
    i.Placa = p ? *p : SomarPlacas(FLeitura.Placas);
    return i;
}

TImportadorFatiador::TImportadorFatiador(QWidget* alvo, TPainelParametros* params, QLineEdit* nome)
    : QObject(alvo), FParams(params), FNome(nome) {
    FTimerNota.setSingleShot(true);
    FTimerNota.setInterval(kDuracaoNotaMs);
    connect(&FTimerNota, &QTimer::timeout, this, [this] {
        if (FNota) FNota->hide();
    });
    // Os campos de texto aceitam o que se arrasta sobre eles: o arquivo do fatiador é visto antes.
    alvo->setAcceptDrops(true);
    alvo->installEventFilter(this);
    for (QWidget* w : alvo->findChildren<QWidget*>())
        if (w->acceptDrops()) w->installEventFilter(this);
}

TBotao* TImportadorFatiador::CriarBotao(QWidget* pai) {
    FBotao = ::CriarBotao(pai, kTextoBotao, Glifo(kGlifo), TEstiloBotao::ebSecundario,
                          [this] { EscolherArquivo(); });
    FBotao->setToolTip(kDicaBotao);
    return FBotao;
}

void TImportadorFatiador::CriarNota(QWidget* pai, int x, int y, int largura) {
    FNota = ::CriarNota(pai, x, y, largura, kAlturaNota, QString(), CorSucesso);
    FNota->hide();
}

TBotao* TImportadorFatiador::AdicionarAoRodape(TDlgBase* dlg) {
    FDlg = dlg;
    FBotao = dlg->AdicionarBotao(
        kTextoBotao, Glifo(kGlifo), TEstiloBotao::ebSecundario, [this] { EscolherArquivo(); }, true);
    FBotao->setToolTip(kDicaBotao);
    // Sobre o rodapé, no diálogo: o lugar certo só se sabe com o rodapé arrumado (MostrarNota).
    CriarNota(dlg, 0, 0, 0);
    FNota->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // na linha do texto do botão
    return FBotao;
}

void TImportadorFatiador::EscolherArquivo() {
    TEscolhaArquivo e;
    e.Titulo = kTextoBotao;
    e.Filtro = FiltroFatiador();
    const QString caminho = ::EscolherArquivo(e);
    if (!caminho.isEmpty()) Importar(caminho);
}

bool TImportadorFatiador::Importar(const QString& caminho) {
    if (FOcupado) return false; // um arquivo de cada vez
    FOcupado.emplace();
    if (FBotao) FBotao->setEnabled(false);
    // A leitura não toca em nada da tela: o resultado volta pela fila da interface, e só é aplicado
    // se a tela ainda existir.
    const QPointer<TImportadorFatiador> eu(this);
    IniciarTarefa(
        [eu, caminho, ler = Leitor] {
            std::shared_ptr<const TLeituraFatiador> leitura;
            QString erro;
            try {
                leitura = std::make_shared<const TLeituraFatiador>(ler(caminho));
            } catch (...) {
                erro = MensagemDaExcecao();
            }
            PostarNaInterface([eu, caminho, leitura, erro] {
                if (eu) eu->AoLer(caminho, leitura, erro);
            });
        },
        "LeituraFatiador");
    return true;
}

void TImportadorFatiador::AoLer(const QString& caminho,
                                const std::shared_ptr<const TLeituraFatiador>& leitura, const QString& erro) {
    FOcupado.reset();
    if (FBotao) FBotao->setEnabled(true);
    bool mudou = false;
    if (!leitura)
        MostrarErro(erro);
    else
        mudou = Aplicar(caminho, *leitura);
    emit Importado(mudou);
}

bool TImportadorFatiador::Aplicar(const QString& caminho, const TLeituraFatiador& leitura) {
    const QString arquivo = QFileInfo(caminho).fileName();
    std::optional<TImportacaoFatiador> i;
    if (leitura.Placas.size() == 1)
        i = TImportacaoFatiador{leitura.Placas.front(), arquivo, 1, false};
    else
        i = TDlgPlacaFatiador::Executar(leitura, arquivo);
    if (!i) return false;

    // Centésimos de grama bastam; o peso estimado do comprimento viria com quatro casas.
    FParams->DefinirPesoTempo(
        i->Placa.SemPeso ? std::nullopt : std::optional<double>(std::round(i->Placa.Gramas * 100) / 100),
        i->Placa.Horas);
    if (FNome && FNome->text().trimmed().isEmpty()) {
        FNome->setText(NomeSemExtensao(arquivo));
        FNome->setCursorPosition(0);
    }
    MostrarNota(*i);
    return true;
}

void TImportadorFatiador::MostrarNota(const TImportacaoFatiador& i) {
    if (!FNota) return;
    if (FDlg) {
        // Do fim do botão até os botões da direita, na altura do meio dele.
        const QPoint meio = FBotao->mapTo(FDlg, QPoint(FBotao->width(), FBotao->height() / 2));
        const int x = meio.x() + EscalaDpi(16);
        const int limite = FDlg->BotaoCancelar()->mapTo(FDlg, QPoint(0, 0)).x() - EscalaDpi(16);
        FNota->setGeometry(x, meio.y() - FNota->height() / 2, std::max(0, limite - x), FNota->height());
    }
    // Nome comprido: só ele é cortado, no meio; os números e a extensão ficam à vista.
    const QString texto = TextoImportacao(i);
    const qsizetype posNome = texto.lastIndexOf(i.Arquivo);
    const QString antes = texto.left(posNome);
    const QString depois = texto.mid(posNome + i.Arquivo.size());
    const QFontMetrics fm = FNota->fontMetrics();
    const int resta = std::max(0, FNota->width() - fm.horizontalAdvance(antes + depois));
    FNota->setText(antes + fm.elidedText(i.Arquivo, Qt::ElideMiddle, resta) + depois);
    FNota->setToolTip(texto);
    FNota->show();
    FNota->raise();
    FTimerNota.start();
}

bool TImportadorFatiador::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(evento);
        // Só como cópia: aceitar "mover" faria o gerenciador de arquivos apagar o original.
        if (ArquivoArrastado(e->mimeData()).isEmpty() || !(e->possibleActions() & Qt::CopyAction)) break;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(evento);
        const QString caminho = ArquivoArrastado(e->mimeData());
        if (caminho.isEmpty() || !(e->possibleActions() & Qt::CopyAction)) break;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Depois de soltar: a escolha da placa e as mensagens não rodam dentro do arrasto.
        QTimer::singleShot(0, this, [this, caminho] { Importar(caminho); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
