#pragma once

#include "ui/pagina_lista.h"

#include <utility>
#include <vector>

class TComboModerno;

// As listas de orçamentos e de pedidos: número mais novo primeiro, busca pelo nome do cliente ou
// pelo número, filtro de status, o total do que está listado e as ações sobre o documento
// selecionado (abrir, excluir, duplicar, Pix, WhatsApp, PDF e, nos orçamentos, converter).
class TPagDocumentos : public TPaginaLista {
    Q_OBJECT

public:
    TComboModerno* CbStatus() const { return FCbStatus; }
    const QString& Tipo() const { return FTipo; }
    TBotao* BtDuplicar = nullptr;
    TBotao* BtPix = nullptr;
    TBotao* BtWhats = nullptr;
    TBotao* BtPdf = nullptr;
    TBotao* BtConverter = nullptr; // só nos orçamentos

    void Duplicar();
    void CobrarPix();
    void EnviarPorWhatsApp();
    void AbrirPdf();

protected:
    TPagDocumentos(QWidget* pai, const QString& tipo);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Botão de texto da barra que vira só ícone quando falta largura, na ordem em que encolhem.
    void EncolherComAperto(TBotao* botao);
    void AjustarBarra();

    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    QString ChaveDaCarga() const override;
    void Novo() override;
    void Editar(int id) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
    QString TextoContador(int quantidade) const override;

    // O id selecionado; sem seleção avisa e devolve 0.
    int Selecionado();

    TComboModerno* FCbStatus = nullptr;
    QString FTipo;
    // A lista que a grade lê aos trechos (dela é o rodapé); a grade é a dona.
    class TFonteLista;
    TFonteLista* FFonte = nullptr;
    std::vector<std::pair<TBotao*, QString>> FEncolhiveis;
};

class TPagOrcamentos : public TPagDocumentos {
    Q_OBJECT

public:
    explicit TPagOrcamentos(QWidget* pai = nullptr);
    // Expira os orçamentos vencidos antes de cada recarga.
    void Atualizar() override;
    void Converter();

protected:
    void Construir() override;
};

class TPagPedidos : public TPagDocumentos {
    Q_OBJECT

public:
    explicit TPagPedidos(QWidget* pai = nullptr);
    // "Status": o menu dos status do pedido selecionado; a escolha passa pelo serviço de status, com os
    // efeitos (o pedido que entra em produção tira o filamento).
    TBotao* BtStatus = nullptr;
    void EscolherStatus();
    void MudarStatus(const QString& status);
    // "Falha": a impressão de um item do pedido selecionado que falhou.
    TBotao* BtFalha = nullptr;
    void RegistrarFalha();

protected:
    void Construir() override;
};
