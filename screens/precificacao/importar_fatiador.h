#pragma once

#include "fatiador/leitor_fatiador.h"
#include "platform/sistema.h"
#include "ui/dlg_base.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QMimeData;
class TComboModerno;
class TPainelParametros;
class TRotulo;

// Peso e tempo do arquivo do fatiador nas telas de preço (calculadora, item e produto), pelo botão
// "Importar do fatiador" ou com o arquivo arrastado sobre a tela: lê (numa tarefa, com o cursor de
// espera, para que nenhum arquivo prenda a janela), pergunta a placa quando há mais de uma, preenche
// peso, tempo e o nome (só quando vazio) e mostra por alguns segundos o que mudou. Arquivo que só traz
// o tempo: só o tempo muda, e a nota diz que falta o peso. Arquivo que não se lê: uma mensagem de
// erro e nada muda na tela.

// O que sai do arquivo para a tela.
struct TImportacaoFatiador {
    TPlacaFatiada Placa;
    QString Arquivo;      // nome do arquivo, sem a pasta
    int Placas = 1;       // quantas placas o arquivo tem
    bool Somadas = false; // todas as placas numa peça só
};

QString FiltroFatiador();                     // filtro da janela de escolher arquivo
bool EhArquivoFatiador(const QString& nome);  // pela extensão, sem abrir o arquivo
QString NomeSemExtensao(const QString& nome); // "suporte.gcode.3mf" -> "suporte"
// O arquivo arrastado, quando é um só, local e de fatiador; senão vazio.
QString ArquivoArrastado(const QMimeData* dados);
// "Do fatiador: 52,29 g (2 filamentos somados) e 2h 20min de suporte.gcode"; sem o peso,
// "Do fatiador: 16 min de peca.gcode; o arquivo não traz o peso".
QString TextoImportacao(const TImportacaoFatiador& i);

// Qual placa do arquivo importar, ou todas somadas (a primeira opção, como no filavanto-cli).
class TDlgPlacaFatiador : public TDlgBase {
    Q_OBJECT

public:
    TDlgPlacaFatiador(const TLeituraFatiador& leitura, const QString& arquivo, QWidget* pai = nullptr);

    // Vazio quando o usuário desiste.
    static std::optional<TImportacaoFatiador> Executar(const TLeituraFatiador& leitura,
                                                       const QString& arquivo);
    TImportacaoFatiador Escolha() const;

    TComboModerno* CbPlaca;

private:
    TLeituraFatiador FLeitura;
    QString FArquivo;
};

class TImportadorFatiador : public QObject {
    Q_OBJECT

public:
    // alvo: a tela que aceita o arquivo arrastado (ela e os campos dela que aceitam texto);
    // params: onde vão peso e tempo; nome: recebe o nome do arquivo quando está vazio.
    TImportadorFatiador(QWidget* alvo, TPainelParametros* params, QLineEdit* nome);

    // Na página: o botão solto, que a tela posiciona, e a nota de uma linha em (x, y), com a
    // largura dada (unidades de 96 DPI).
    TBotao* CriarBotao(QWidget* pai);
    void CriarNota(QWidget* pai, int x, int y, int largura);
    // No diálogo: o botão à esquerda no rodapé e a nota ao lado dele.
    TBotao* AdicionarAoRodape(TDlgBase* dlg);

    void EscolherArquivo();
    // Começa a leitura numa tarefa e volta na hora; o resto acontece quando ela termina (Importado).
    // false quando outra leitura ainda está em andamento (o arquivo é ignorado).
    bool Importar(const QString& caminho);

    TRotulo* Nota() const { return FNota; }
    void DefinirDuracaoNota(int ms) { FTimerNota.setInterval(ms); }

    // Quem lê o arquivo, já dentro da tarefa; os testes trocam por um que espera a vez deles.
    std::function<TLeituraFatiador(const QString&)> Leitor = [](const QString& c) {
        return LerArquivoFatiador(c);
    };

signals:
    // A leitura terminou e foi aplicada; mudou é falso quando nada mudou na tela (arquivo ruim ou
    // escolha da placa desistida).
    void Importado(bool mudou);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AoLer(const QString& caminho, const std::shared_ptr<const TLeituraFatiador>& leitura,
               const QString& erro);
    bool Aplicar(const QString& caminho, const TLeituraFatiador& leitura);
    void MostrarNota(const TImportacaoFatiador& i);

    TPainelParametros* FParams;
    QPointer<QLineEdit> FNome;
    TRotulo* FNota = nullptr;
    TBotao* FBotao = nullptr;
    QPointer<TDlgBase> FDlg; // nota no rodapé: posta ao lado do botão quando aparece
    QTimer FTimerNota;
    std::optional<TCursorOcupado> FOcupado; // enquanto a tarefa lê
};
