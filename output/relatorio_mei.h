#pragma once

#include "core/mei.h"

#include <QByteArray>
#include <QString>

class TBanco;

// O relatório mensal das receitas brutas do MEI como a página A4 do formulário oficial (o CNPJ, o
// empreendedor, o período, as linhas I a X, o local e a data e a assinatura), impressa ou salva em PDF
// pelo navegador como os documentos, e o CSV para o contador. Os dois vão para a pasta dos documentos.

QByteArray MontarRelatorioMeiHtml(const TRelatorioMensal& r, const QString& cidade); // UTF-8 com BOM
QString NomeArquivoRelatorioMei(int ano, int mes,
                                const QString& extensao); // "MEI 2026-04 - Receitas brutas.html"
// Grava a página (e a abre no navegador quando `abrir`); devolve o caminho.
QString AbrirRelatorioMeiHtml(TBanco& banco, int ano, int mes, bool abrir = true);
// Grava o CSV do mês; devolve o caminho.
QString GravarCsvRelatorioMei(TBanco& banco, int ano, int mes);
