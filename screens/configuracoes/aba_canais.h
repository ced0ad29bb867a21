#pragma once

#include "core/tarifas.h"

#include <QDate>
#include <QObject>

#include <vector>

class QWidget;
class TBotao;
class TComboModerno;
class TGrade;
class TRotulo;

// A aba "Canais de venda" das configurações: os canais (novo, renomear, ativar) e, do canal
// escolhido, as tabelas de tarifa datadas — a que vale hoje marcada —, com as linhas de cada uma
// (nova, editar, excluir) e a tabela nova que começa copiando a que vale na data dela. Cada mudança
// é gravada na hora, pelos diálogos; documentos já gravados não mudam.
class TAbaCanais : public QObject {
    Q_OBJECT

public:
    explicit TAbaCanais(QWidget* area);

    // Relê canais e regras do banco, mantendo o canal e a tabela escolhidos.
    void Carregar();

    int CanalSelecionado() const;
    QDate VigenciaSelecionada() const;
    const std::vector<TRegraTarifa>& Linhas() const { return FLinhas; }

    void NovoCanal();
    void EditarCanal();
    void NovaTabela();
    void NovaLinha();
    void EditarLinha();
    void ExcluirLinha();

    TGrade* GradeCanais;
    TGrade* GradeRegras;
    TComboModerno* CbVigencia;
    TRotulo* LbTitulo;
    TRotulo* LbObservacao;
    TBotao* BtNovaTabela;
    TBotao* BtNovaLinha;
    TBotao* BtEditarLinha;
    TBotao* BtExcluirLinha;

private:
    void CarregarTabelas();
    void CarregarLinhas();

    std::vector<TRegraTarifa> FLinhas;
    bool FCarregando = false;
};
