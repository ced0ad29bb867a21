// "Importar do fatiador" nas telas de preço: arquivo arrastado sobre a calculadora, o botão do item
// pela janela de arquivo, a escolha da placa no produto, o arquivo ruim que não muda nada e o nome
// que só entra no lugar vazio.
#include "core/custo.h"
#include "core/formatacao.h"
#include "screens/cadastros/dlg_produto.h"
#include "screens/documentos/dlg_item.h"
#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "tests/fatiador/montador.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/rotulo.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString kFrase =
    QStringLiteral("Este arquivo não traz peso nem tempo de impressão: fatie e exporte de novo.");

QString Fixture(const QString& nome) {
    return QStringLiteral(FILAVANTO_FIXTURES "/../fatiador/fixtures/") + nome;
}

QByteArray LerFixture(const QString& nome) {
    QFile f(Fixture(nome));
    if (!f.open(QIODevice::ReadOnly)) qFatal("fixture ausente: %s", qPrintable(nome));
    return f.readAll();
}

// O arquivo como o gerenciador de arquivos o entrega: endereço e, como alguns, o caminho em texto
// (que um campo de texto colaria se o arquivo não fosse visto antes).
std::unique_ptr<QMimeData> Arquivos(const QList<QUrl>& urls) {
    auto m = std::make_unique<QMimeData>();
    m->setUrls(urls);
    if (!urls.isEmpty()) m->setText(urls.front().toString());
    return m;
}

bool ArrastarSobre(QWidget* w, const QMimeData* dados) {
    QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// Como num arrasto de verdade: a entrada escolhe quem recebe o soltar.
void Soltar(QWidget* w, const QMimeData* dados) {
    QVERIFY(ArrastarSobre(w, dados));
    QDropEvent e(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Os parâmetros com peso e tempo trocados: o que a tela tem de mostrar depois de importar.
TParamsCusto ComPesoTempo(TParamsCusto p, double gramas, double horas) {
    p.PesoG = gramas;
    p.TempoH = horas;
    return p;
}

} // namespace

class TesteImportarFatiador : public QObject {
    Q_OBJECT

    TAmbienteTeste FPasta;

private slots:
    // Soltar um G-code de dois filamentos sobre o campo do peso: peso, horas e minutos preenchidos,
    // a descrição vazia ganha o nome do arquivo, o preço é recalculado uma vez para esses números e a
    // nota diz o que mudou até sumir.
    void arrastar_na_calculadora() {
        TBancoTeste b;
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        p->FImportador->DefinirDuracaoNota(300);
        const TParamsCusto antes = p->FParams->Params();
        const QString precoAntes = p->FResumo->Preco()->text();
        QSignalSpy mudou(p->FParams, &TPainelParametros::Mudou);

        const auto dados = Arquivos({QUrl::fromLocalFile(Fixture(QStringLiteral("bambustudio.gcode")))});
        Soltar(p->FParams->EdPeso, dados.get());
        QTRY_COMPARE(p->FParams->EdPeso->text(), QStringLiteral("52,29"));
        QCOMPARE(p->FParams->EdHoras->text(), QStringLiteral("2"));
        QCOMPARE(p->FParams->EdMinutos->text(), QStringLiteral("20"));
        QCOMPARE(p->FDescricao->text(), QStringLiteral("bambustudio"));

        const TParamsCusto esperado = ComPesoTempo(antes, 52.29, 2 + 20 / 60.0);
        QCOMPARE(p->FParams->Params(), esperado);
        QCOMPARE(p->FResumo->Preco()->text(), FormatarMoeda(Calcular(esperado).PrecoUnit));
        QVERIFY(p->FResumo->Preco()->text() != precoAntes);
        QCOMPARE(mudou.count(), 1);

        QVERIFY(p->FImportador->Nota()->isVisible());
        QCOMPARE(
            p->FImportador->Nota()->text(),
            QStringLiteral("Do fatiador: 52,29 g (2 filamentos somados) e 2h 20min de bambustudio.gcode"));
        QTRY_VERIFY(!p->FImportador->Nota()->isVisible());
    }

    // A leitura corre numa tarefa, com o cursor de espera: um arquivo que não acaba de ler (uma rede
    // lenta, um arquivo forjado) não prende a janela, e um segundo arquivo espera o primeiro.
    void leitura_fora_da_janela() {
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        const TParamsCusto antes = p->FParams->Params();
        QSemaphore vez;
        std::atomic<QThread*> quemLeu = nullptr;
        p->FImportador->Leitor = [&](const QString& caminho) {
            quemLeu = QThread::currentThread();
            if (!vez.tryAcquire(1, 10000)) throw EFilavanto(QStringLiteral("o teste não liberou a leitura"));
            return LerArquivoFatiador(caminho);
        };
        QSignalSpy importado(p->FImportador, &TImportadorFatiador::Importado);

        QVERIFY(p->FImportador->Importar(Fixture(QStringLiteral("prusaslicer.gcode"))));
        QCOMPARE(g.CursorNivel, 1);
        QTRY_VERIFY(quemLeu.load());
        QVERIFY(quemLeu.load() != QThread::currentThread());
        // A janela segue viva enquanto a leitura espera: eventos rodam e nada mudou ainda.
        QTest::qWait(50);
        QCOMPARE(importado.count(), 0);
        QCOMPARE(p->FParams->Params(), antes);
        QVERIFY(!p->FImportador->Importar(Fixture(QStringLiteral("cura.gcode"))));

        vez.release();
        QVERIFY(importado.wait());
        QCOMPARE(g.CursorNivel, 0);
        QCOMPARE(p->FParams->EdPeso->text(), QStringLiteral("12,3"));
        QVERIFY(g.Mensagens.isEmpty());
    }

    // Arquivo que só traz o tempo (Bambu Studio 1.7): só horas e minutos mudam, o peso digitado fica,
    // e a nota diz que falta o peso.
    void so_o_tempo_na_calculadora() {
        TBancoTeste b;
        TGravadorSistema g;
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        Digitar(p->FParams->EdPeso, QStringLiteral("37,5"));
        p->FDescricao->clear();
        const TParamsCusto antes = p->FParams->Params();
        QSignalSpy mudou(p->FParams, &TPainelParametros::Mudou);
        QSignalSpy importado(p->FImportador, &TImportadorFatiador::Importado);

        QVERIFY(p->FImportador->Importar(Fixture(QStringLiteral("bambustudio_so_tempo.gcode"))));
        QVERIFY(importado.wait());
        QCOMPARE(importado.at(0).at(0).toBool(), true);

        // 15 min 42 s do tempo total: 16 min.
        QCOMPARE(p->FParams->EdPeso->text(), QStringLiteral("37,5"));
        QCOMPARE(p->FParams->EdHoras->text(), QStringLiteral("0"));
        QCOMPARE(p->FParams->EdMinutos->text(), QStringLiteral("16"));
        const TParamsCusto esperado = ComPesoTempo(antes, 37.5, 16 / 60.0);
        QCOMPARE(p->FParams->Params(), esperado);
        QCOMPARE(p->FResumo->Preco()->text(), FormatarMoeda(Calcular(esperado).PrecoUnit));
        QCOMPARE(mudou.count(), 1);
        QCOMPARE(p->FDescricao->text(), QStringLiteral("bambustudio_so_tempo"));
        QCOMPARE(
            p->FImportador->Nota()->toolTip(),
            QStringLiteral("Do fatiador: 16 min de bambustudio_so_tempo.gcode; o arquivo não traz o peso"));
        QVERIFY(p->FImportador->Nota()->text().endsWith(QStringLiteral("; o arquivo não traz o peso")));
        QVERIFY(g.Mensagens.isEmpty());
    }

    // Só um arquivo local de fatiador é aceito; o resto nem mostra o cursor de soltar.
    void o_que_se_aceita_arrastar_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("aceito");
        const auto local = [](const char* nome) {
            return QUrl::fromLocalFile(QStringLiteral("/tmp/") + QLatin1String(nome));
        };
        QTest::newRow("gcode") << QList<QUrl>{local("peca.gcode")} << true;
        QTest::newRow("maiúsculas") << QList<QUrl>{local("PECA.GCO")} << true;
        QTest::newRow("g") << QList<QUrl>{local("peca.g")} << true;
        QTest::newRow("bgcode") << QList<QUrl>{local("peca.bgcode")} << true;
        QTest::newRow("gcode.3mf") << QList<QUrl>{local("peca.gcode.3mf")} << true;
        QTest::newRow("stl") << QList<QUrl>{local("peca.stl")} << false;
        QTest::newRow("sem extensão") << QList<QUrl>{local("gcode")} << false;
        QTest::newRow("da internet") << QList<QUrl>{QUrl(QStringLiteral("https://exemplo.com/peca.gcode"))}
                                     << false;
        QTest::newRow("dois arquivos") << QList<QUrl>{local("a.gcode"), local("b.gcode")} << false;
        QTest::newRow("só texto") << QList<QUrl>{} << false;
    }
    void o_que_se_aceita_arrastar() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, aceito);
        TBancoTeste b;
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        auto dados = Arquivos(urls);
        if (urls.isEmpty()) dados->setText(QStringLiteral("peca.gcode"));
        QCOMPARE(ArrastarSobre(p.get(), dados.get()), aceito);
    }

    // O botão do item abre a janela de arquivo com o filtro dos formatos; desistir não muda nada, e
    // cada arquivo preenche peso e tempo com a nota do que veio (filamentos somados, peso estimado).
    void botao_do_item_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("nota");
        QTest::newRow("PrusaSlicer") << QStringLiteral("prusaslicer.gcode") << QStringLiteral("12,3") << 12.3
                                     << 90
                                     << QStringLiteral("Do fatiador: 12,3 g e 1h 30min de prusaslicer.gcode");
        QTest::newRow("Cura, estimado")
            << QStringLiteral("cura.gcode") << QStringLiteral("19,39") << 19.39 << 90
            << QStringLiteral("Do fatiador: 19,39 g (estimado) e 1h 30min de cura.gcode");
        QTest::newRow("multimaterial")
            << QStringLiteral("superslicer_multimaterial.gcode") << QStringLiteral("7,5") << 7.5
            << 26 * 60 + 3
            << QStringLiteral("Do fatiador: 7,5 g (2 filamentos somados) e 26h 03min de "
                              "superslicer_multimaterial.gcode");
    }
    void botao_do_item() {
        QFETCH(QString, arquivo);
        QFETCH(QString, peso);
        QFETCH(double, gramas);
        QFETCH(int, minutos);
        QFETCH(QString, nota);
        TBancoTeste b;
        TGravadorSistema g;
        TDlgItem d;
        TItemDoc item;
        item.P = NovoParams();
        d.Preparar(item, true);
        QVERIFY(MostrarAtivo(d));
        const TParamsCusto antes = d.FParams->Params();

        QTest::mouseClick(d.BtFatiador, Qt::LeftButton);
        QCOMPARE(g.Escolhas.size(), 1);
        QVERIFY2(g.Escolhas[0].Filtro.contains(QStringLiteral("(*.gcode *.gco *.g *.bgcode *.3mf)")),
                 qPrintable(g.Escolhas[0].Filtro));
        QVERIFY(!g.Escolhas[0].Salvar);
        QCOMPARE(d.FParams->Params(), antes);
        QCOMPARE(d.EdDescricao->text(), QString());

        g.Arquivos = {Fixture(arquivo)};
        QSignalSpy importado(d.FImportador, &TImportadorFatiador::Importado);
        QTest::mouseClick(d.BtFatiador, Qt::LeftButton);
        QVERIFY(importado.wait());
        QCOMPARE(d.FParams->EdPeso->text(), peso);
        const TParamsCusto esperado = ComPesoTempo(antes, gramas, minutos / 60 + (minutos % 60) / 60.0);
        QCOMPARE(d.FParams->Params(), esperado);
        QCOMPARE(d.FResumo->Preco()->text(), FormatarMoeda(Calcular(esperado).PrecoUnit));
        QCOMPARE(d.EdDescricao->text(), NomeSemExtensao(arquivo));
        // Nome comprido demais para o rodapé: só ele é cortado, os números ficam.
        QCOMPARE(d.FImportador->Nota()->toolTip(), nota);
        const QString texto = d.FImportador->Nota()->text();
        QVERIFY2(texto.startsWith(nota.chopped(arquivo.size())) && texto.endsWith(QStringLiteral(".gcode")),
                 qPrintable(texto));
        QVERIFY(d.FImportador->Nota()->isVisible());
        QVERIFY(g.Mensagens.isEmpty());
        QCOMPARE(g.CursorNivel, 0);
    }

    // 3MF de duas placas no produto: a escolha pergunta, importa uma ou a soma; desistir não muda nada.
    void placas_no_produto_data() {
        QTest::addColumn<int>("opcao"); // na lista: 0 todas somadas, 1 e 2 as placas; -1 desiste
        QTest::addColumn<QString>("peso");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("nota");
        QTest::newRow("placa 2") << 2 << QStringLiteral("9,5") << 30
                                 << QStringLiteral(
                                        "Do fatiador: 9,5 g e 30 min da placa 2 de projeto.gcode.3mf");
        QTest::newRow("placa 1") << 1 << QStringLiteral("41,87") << 90
                                 << QStringLiteral(
                                        "Do fatiador: 41,87 g (2 filamentos somados) e 1h 30min da "
                                        "placa 1 de projeto.gcode.3mf");
        QTest::newRow("todas somadas")
            << 0 << QStringLiteral("51,37") << 120
            << QStringLiteral("Do fatiador: 51,37 g (2 placas somadas) e 2h de projeto.gcode.3mf");
        QTest::newRow("desistiu") << -1 << QStringLiteral("0") << 0 << QString();
    }
    void placas_no_produto() {
        QFETCH(int, opcao);
        QFETCH(QString, peso);
        QFETCH(int, minutos);
        QFETCH(QString, nota);
        TBancoTeste b;
        TGravadorSistema g;
        const QString projeto = FPasta.Caminho(QStringLiteral("projeto.gcode.3mf"));
        GravarArquivo(projeto, MontarZip({{QStringLiteral("Metadata/slice_info.config"),
                                           LerFixture(QStringLiteral("slice_info_bambu.config"))}}));
        TDlgProduto d;
        d.Preparar(0);
        QVERIFY(MostrarAtivo(d));
        const TParamsCusto antes = d.FParams->Params();

        QStringList opcoes;
        AoAbrirModal(
            [&](QWidget* w) {
                auto* escolha = qobject_cast<TDlgPlacaFatiador*>(w);
                QVERIFY(escolha);
                for (int i = 0; i < escolha->CbPlaca->count(); ++i)
                    opcoes << escolha->CbPlaca->itemText(i);
                QCOMPARE(escolha->CbPlaca->currentIndex(), 0);
                if (opcao < 0) {
                    escolha->reject();
                    return;
                }
                escolha->CbPlaca->setCurrentIndex(opcao);
                escolha->ExecutarSalvar();
            },
            &d);
        g.Arquivos = {projeto};
        QSignalSpy importado(d.FImportador, &TImportadorFatiador::Importado);
        QTest::mouseClick(d.BtFatiador, Qt::LeftButton);
        QVERIFY(importado.wait());
        QCOMPARE(importado.at(0).at(0).toBool(), opcao >= 0);
        QCOMPARE(opcoes, (QStringList{QStringLiteral("Todas as placas somadas  ·  51,37 g  ·  2h"),
                                      QStringLiteral("Placa 1  ·  41,87 g  ·  1h 30min"),
                                      QStringLiteral("Placa 2  ·  9,5 g  ·  30 min")}));

        QCOMPARE(d.FParams->EdPeso->text(), peso);
        if (opcao < 0) {
            QCOMPARE(d.FParams->Params(), antes);
            QCOMPARE(d.EdNome->text(), QString());
            QVERIFY(!d.FImportador->Nota()->isVisible());
            return;
        }
        QCOMPARE(d.FParams->Params().TempoH, minutos / 60.0);
        QCOMPARE(d.EdNome->text(), QStringLiteral("projeto"));
        QCOMPARE(d.FImportador->Nota()->text(), nota);
    }

    // Arquivo que não se lê: uma mensagem de erro, com a frase do leitor, e nada muda na tela.
    void arquivo_ruim_data() {
        QTest::addColumn<QByteArray>("conteudo"); // vazio: o arquivo não existe
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("texto qualquer") << QByteArrayLiteral("lista de compras\n") << kFrase;
        QTest::newRow("G-code sem comentários")
            << LerFixture(QStringLiteral("sem_comentarios.gcode")) << kFrase;
        QTest::newRow("3MF só com o modelo")
            << MontarZip({{QStringLiteral("3D/3dmodel.model"), QByteArrayLiteral("<model/>")}}) << kFrase;
        QTest::newRow("sumiu") << QByteArray() << QStringLiteral("Não foi possível abrir o arquivo %1.");
    }
    void arquivo_ruim() {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        TBancoTeste b;
        TGravadorSistema g;
        const QString caminho = FPasta.Caminho(QStringLiteral("ruim.gcode"));
        QFile::remove(caminho);
        if (!conteudo.isEmpty()) GravarArquivo(caminho, conteudo);
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        Digitar(p->FParams->EdPeso, QStringLiteral("10"));
        p->FDescricao->clear();
        const TParamsCusto antes = p->FParams->Params();
        const QString preco = p->FResumo->Preco()->text();
        QSignalSpy mudou(p->FParams, &TPainelParametros::Mudou);

        const auto dados = Arquivos({QUrl::fromLocalFile(caminho)});
        Soltar(p.get(), dados.get());
        QTRY_COMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Mensagens[0].Tipo, TTipoMensagem::tmErro);
        QCOMPARE(g.Mensagens[0].Texto,
                 mensagem.contains(QStringLiteral("%1")) ? mensagem.arg(caminho) : mensagem);
        QCOMPARE(p->FParams->Params(), antes);
        QCOMPARE(p->FDescricao->text(), QString());
        QCOMPARE(p->FResumo->Preco()->text(), preco);
        QCOMPARE(mudou.count(), 0);
        QVERIFY(!p->FImportador->Nota()->isVisible());
        QCOMPARE(g.CursorNivel, 0);
    }

    // O nome do arquivo só entra na descrição vazia (espaços contam como vazia), sem as extensões.
    void descricao_so_quando_vazia_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("depois");
        QTest::newRow("vazia") << QString() << QStringLiteral("suporte v1.2.gcode")
                               << QStringLiteral("suporte v1.2");
        QTest::newRow("só espaços") << QStringLiteral("   ") << QStringLiteral("Vaso.GCO")
                                    << QStringLiteral("Vaso");
        QTest::newRow("preenchida") << QStringLiteral("Vaso grande") << QStringLiteral("vaso.gcode")
                                    << QStringLiteral("Vaso grande");
    }
    void descricao_so_quando_vazia() {
        QFETCH(QString, antes);
        QFETCH(QString, arquivo);
        QFETCH(QString, depois);
        TBancoTeste b;
        const QString caminho = FPasta.Caminho(arquivo);
        GravarArquivo(caminho, LerFixture(QStringLiteral("prusaslicer.gcode")));
        auto p = PaginaAtiva<TPagCalculadora>();
        QVERIFY(p);
        p->FDescricao->setText(antes);
        QSignalSpy importado(p->FImportador, &TImportadorFatiador::Importado);
        QVERIFY(p->FImportador->Importar(caminho));
        QVERIFY(importado.wait());
        QCOMPARE(p->FDescricao->text(), depois);
        QCOMPARE(p->FParams->EdPeso->text(), QStringLiteral("12,3"));
    }

    // As extensões de fatiador saem todas, mesmo duplas; o resto do nome fica.
    void nome_sem_extensao_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("nome");
        QTest::newRow("gcode.3mf") << QStringLiteral("/x/peca.gcode.3mf") << QStringLiteral("peca");
        QTest::newRow("ponto no nome")
            << QStringLiteral("suporte v1.2.bgcode") << QStringLiteral("suporte v1.2");
        QTest::newRow("outra extensão") << QStringLiteral("peca.stl.gcode") << QStringLiteral("peca.stl");
        QTest::newRow("só extensão") << QStringLiteral(".gcode") << QStringLiteral(".gcode");
    }
    void nome_sem_extensao() {
        QFETCH(QString, caminho);
        QFETCH(QString, nome);
        QCOMPARE(NomeSemExtensao(caminho), nome);
    }
};

QTEST_MAIN(TesteImportarFatiador)
#include "teste_importar_fatiador.moc"
