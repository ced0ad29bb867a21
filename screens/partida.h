#pragma once

#include "update/instalacao.h"

#include <QString>

#include <memory>
#include <optional>

class TAplicacao;
class TBanco;
class TFrmPrincipal;

// pt-BR para todo o processo, também nos controles do próprio Qt; não segue mudanças do sistema.
void InstalarFormatacao();

// O que a partida monta: o banco (também na referência global Banco) e a janela principal.
struct TPartida {
    std::unique_ptr<TBanco> BancoAberto;
    std::unique_ptr<TFrmPrincipal> Janela;

    TPartida();
    ~TPartida(); // fecha a janela, tira o banco da referência global e o libera

    // Tela de abertura, banco e janela. false: o banco não abriu (a mensagem já foi mostrada).
    // `paginaInicial`: a página em que a janela abre (vazia: o painel).
    bool Montar(const QString& paginaInicial = {});
};

// A partida do programa: uma cópia por sessão, formatação pt-BR, tela de abertura, banco aberto
// (criado, migrado, semeado) e a janela principal; no fim, o banco é liberado. `aviso`, quando há,
// aparece logo que a janela se abre (o resultado da instalação de uma atualização).
int ExecutarPrograma(TAplicacao& app, const std::optional<TAvisoInstalacao>& aviso = std::nullopt);
