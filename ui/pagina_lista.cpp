#include "ui/pagina_lista.h"

#include "platform/relogio.h"
#include "platform/sistema.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/edit_moderno.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

TPaginaLista::TPaginaLista(QWidget* pai) : TPagina(pai) {}

void TPaginaLista::Construir() {
    FCard = new TCard(FCorpo);
    Encaixar(FCard, TAlinhamento::alCliente);
    DefinirMargemInterna(FCard, 1, 1, 1, 10);

    // A barra é transparente: o branco e os cantos arredondados são os do card; só a linha de baixo
    // é dela.
    FBarra = new TPainel(FCard, TAlinhamento::alTopo, CorNenhuma, 72, TPainel::lnBase);
    DefinirMargemInterna(FBarra, 18, 0, 18, 0);
    FBusca = CriarEdit(FBarra, 18, 16, 340, QString());
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar..."));
    connect(FBusca, &QLineEdit::textChanged, this, [this] { FTimerBusca.start(); });
    FBarraDireita = new TGrupoBotoes(FBarra, TAlinhamento::alDireita, 8, 17, true);

    FRodape = CriarRotulo(FCard, 0, 0, QString(), 9, CorTextoSuave, false);
    Encaixar(FRodape, TAlinhamento::alBase);
    DefinirMargemExterna(FRodape, 18, 8, 18, 0);

    FGrade = new TGrade(FCard);
    Encaixar(FGrade, TAlinhamento::alCliente);
    DefinirMargemExterna(FGrade, 1, 0, 1, 0);
    connect(FGrade, &TGrade::DuploClique, this, [this] { AgirNoSelecionado(&TPaginaLista::Editar, false); });
    connect(FGrade, &TGrade::TeclaPressionada, this, &TPaginaLista::AoTeclarNaGrade);
    // Outro processo gravou e a grade releu a lista: o rodapé também muda.
    connect(FGrade, &TGrade::FonteRelida, this,
            [this] { FRodape->setText(TextoContador(FGrade->Quantidade())); });

    FBtExcluir = AdicionarBotaoBarra(QStringLiteral("Excluir"), Glifo(0xE74D), TEstiloBotao::ebPerigo,
                                     [this] { AgirNoSelecionado(&TPaginaLista::Excluir, true); });
    FBtEditar = AdicionarBotaoBarra(QStringLiteral("Editar"), Glifo(0xE70F), TEstiloBotao::ebSecundario,
                                    [this] { AgirNoSelecionado(&TPaginaLista::Editar, true); });
    FBtNovo = AdicionarAcao(TextoNovo(), Glifo(0xE710), TEstiloBotao::ebPrimario, [this] { Novo(); });

    DefinirColunas();

    // Várias teclas seguidas geram uma só recarga, 250 ms depois da última.
    FTimerBusca.setSingleShot(true);
    // Preciso: o temporizador comum do Qt pode disparar até 5 % antes (238 ms).
    FTimerBusca.setTimerType(Qt::PreciseTimer);
    FTimerBusca.setInterval(250);
    FTimerBusca.stop();
    connect(&FTimerBusca, &QTimer::timeout, this, [this] { Atualizar(); });
}

void TPaginaLista::Atualizar() {
    FTimerBusca.stop();
    // Nada mudou desde a última carga (nem o banco, nem a busca, nem o filtro, nem o dia): a grade já
    // mostra o que uma carga nova mostraria, e reler dezenas de milhares de documentos a cada visita
    // da página é o que a troca de página mais custa.
    // Sem a marca dos dados (a galeria de controles), sempre recarrega.
    const QString carga = !FMarcaDeMudanca
                              ? QString()
                              : FMarcaDeMudanca() + QChar(0x1f) + FBusca->text().trimmed() + QChar(0x1f) +
                                    ChaveDaCarga() + QChar(0x1f) + Hoje().toString(Qt::ISODate);
    if (!carga.isEmpty() && carga == FCargaFeita) return;
    FCargaFeita.clear();
    const int id = FGrade->IdSelecionado();
    {
        // Volta ao cursor normal também quando a carga falha; a falha segue para quem chamou.
        TCursorOcupado cursor;
        Carregar(FBusca->text().trimmed());
    }
    if (id > 0) FGrade->SelecionarId(id);
    FRodape->setText(TextoContador(FGrade->Quantidade()));
    FCargaFeita = carga;
}

QString TPaginaLista::TextoRodape() const {
    return FRodape->text();
}

TBotao* TPaginaLista::AdicionarBotaoBarra(const QString& texto, const QString& icone, TEstiloBotao estilo,
                                          std::function<void()> aoClicar) {
    return FBarraDireita->Adicionar(texto, icone, estilo, std::move(aoClicar));
}

QString TPaginaLista::TextoNovo() const {
    return QStringLiteral("Novo");
}

QString TPaginaLista::TextoContador(int quantidade) const {
    return quantidade == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(quantidade);
}

void TPaginaLista::AgirNoSelecionado(void (TPaginaLista::*acao)(int), bool avisar) {
    const int id = FGrade->IdSelecionado();
    if (id > 0)
        (this->*acao)(id);
    else if (avisar)
        MostrarInfo(QStringLiteral("Selecione um registro na lista."));
}

void TPaginaLista::AoTeclarNaGrade(int tecla) {
    // As teclas não são engolidas: a grade as deixa seguir depois de avisar.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        AgirNoSelecionado(&TPaginaLista::Editar, false);
    else if (tecla == Qt::Key_Delete)
        AgirNoSelecionado(&TPaginaLista::Excluir, false);
}
