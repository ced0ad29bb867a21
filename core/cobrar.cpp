#include "core/cobrar.h"

#include "core/custo.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"

#include <algorithm>

namespace {

const QString kFormatoHora = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Os dois lados da lista numa consulta só, cada um levado pelo seu índice: os pedidos com saldo pelo
// índice parcial dos que têm saldo, os orçamentos enviados pelo de tipo e situação; o resto de cada linha
// vem pela chave. O último lembrete e a contagem, do índice dos lembretes; o "não lembrar", da chave da
// pausa. Sem o "id IN", o SQLite preferia varrer o índice da lista inteira de pedidos.
const QString kColunas = QStringLiteral(
    "SELECT d.id, d.tipo, d.numero, d.status, d.cliente_id, c.nome AS cliente, c.telefone, d.total, "
    "COALESCE(d.valor_pago, 0) AS recebido, d.data_entrega, d.data_validade, "
    "COALESCE(d.alterado_em, d.data_emissao) AS alterado, "
    "(SELECT MAX(l.enviado_em) FROM lembrete l WHERE l.documento_id = d.id) AS ultimo, "
    "(SELECT COUNT(*) FROM lembrete l WHERE l.documento_id = d.id) AS lembretes "
    "FROM documento d JOIN cliente c ON c.id = d.cliente_id WHERE ");
// Só o que ordena a lista, com "desde" e "falta" pelas regras de TACobrar::Desde e Valor: as poucas
// primeiras (o card do painel) escolhidas no SQLite, sem montar (cliente, lembretes) as outras.
const QString kOrdem = QStringLiteral(
    "d.id, CASE WHEN d.tipo = 'O' THEN substr(COALESCE(d.alterado_em, d.data_emissao), 1, 10) "
    "WHEN d.status IN ('Pronto', 'Entregue') AND COALESCE(d.alterado_em, d.data_emissao) IS NOT NULL AND NOT "
    "(d.data_entrega <> '' AND d.data_entrega < :hoje AND substr(d.data_entrega, 1, 10) <= "
    "substr(COALESCE(d.alterado_em, d.data_emissao), 1, 10)) THEN substr(COALESCE(d.alterado_em, "
    "d.data_emissao), 1, 10) WHEN d.data_entrega <> '' AND d.data_entrega < :hoje THEN "
    "substr(d.data_entrega, "
    "1, 10) END AS desde, MAX(d.total - COALESCE(d.valor_pago, 0), 0) AS falta");

// As regras de cada lado, depois do que escolhe as linhas: o pedido com saldo (a meio centavo) que está
// pronto, entregue ou com a entrega vencida; o orçamento enviado parado desde antes de :limite.
QString RegraPedido() {
    return QStringLiteral(" AND d.total - d.valor_pago >= 0.005 AND (d.status IN ('") + StatusPronto +
           QStringLiteral("', '") + StatusEntregue +
           QStringLiteral("') OR (d.data_entrega <> '' AND d.data_entrega < :hoje))");
}

QString RegraOrcamento() {
    return QStringLiteral("d.id IN (SELECT id FROM documento WHERE tipo = 'O' AND status = '") +
           StatusEnviado + QStringLiteral("') AND COALESCE(d.alterado_em, d.data_emissao) < :limite");
}

QString Pausa(bool pausados) {
    return QStringLiteral(" AND ") + (pausados ? QString() : QStringLiteral("NOT ")) +
           QStringLiteral("EXISTS (SELECT 1 FROM lembrete_pausa p WHERE p.documento_id = d.id)");
}

// Os pedidos com saldo só do índice dos que têm saldo (com a entrega e a última mudança), e os
// orçamentos parados pelo de tipo e situação, com as colunas dadas (sem tabela além de `d`): as regras
// de SqlLista para contar, somar e ordenar sem ler um documento inteiro.
QString SqlLadosNoIndice(const QString& colunas) {
    return QStringLiteral("SELECT 'P' AS lado, ") + colunas +
           QStringLiteral(
               " FROM documento d INDEXED BY ix_documento_a_receber WHERE d.tipo = 'P' AND d.total > "
               "d.valor_pago AND d.status <> '") +
           StatusCancelado + QLatin1Char('\'') + RegraPedido() + Pausa(false) +
           QStringLiteral(" UNION ALL SELECT 'O', ") + colunas + QStringLiteral(" FROM documento d WHERE ") +
           RegraOrcamento() + Pausa(false);
}

// Os dois lados com as colunas dadas (terminadas em WHERE); pausados: só os marcados "não lembrar"
// (para voltar a lembrar).
QString SqlLista(const QString& colunas, bool pausados) {
    return colunas + QStringLiteral("d.id IN (SELECT id FROM documento WHERE tipo = 'P' AND status <> '") +
           StatusCancelado + QStringLiteral("' AND total > valor_pago)") + RegraPedido() + Pausa(pausados) +
           QStringLiteral(" UNION ALL ") + colunas + RegraOrcamento() + Pausa(pausados);
}

// Mudado antes do começo deste dia: parado há `diasOrcamento` dias ou mais.
QString LimiteOrcamento(const QDate& hoje, int diasOrcamento) {
    return DataISO(hoje.addDays(-std::max(diasOrcamento, 0) + 1));
}

QDate DataDe(const QString& texto) {
    return QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

const QString& ModeloSaldoPadrao() {
    static const QString m = QStringLiteral("Olá, {cliente}! Tudo bem?\n\n"
                                            "Passando para lembrar que o pedido {documento} tem um saldo de "
                                            "{valor}.\nVencimento: {vencimento}\n\n"
                                            "Pix copia e cola:\n{pix}\n\n"
                                            "Qualquer dúvida, estou à disposição!");
    return m;
}

const QString& ModeloOrcamentoPadrao() {
    static const QString m = QStringLiteral("Olá, {cliente}! Tudo bem?\n\n"
                                            "Você chegou a ver o orçamento {documento}, de {valor}?\n"
                                            "Ele vale até {vencimento}.\n\n"
                                            "Posso tirar alguma dúvida ou ajustar alguma coisa?");
    return m;
}

TConfigLembrete CarregarConfigLembrete(TBanco& banco) {
    TConfigLembrete c;
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM lembrete_config WHERE id = 1"));
    if (!q.Fim()) {
        c.DiasOrcamento = static_cast<int>(q.Inteiro(QStringLiteral("dias_orcamento")));
        c.ModeloSaldo = q.Texto(QStringLiteral("modelo_saldo"));
        c.ModeloOrcamento = q.Texto(QStringLiteral("modelo_orcamento"));
    }
    if (c.DiasOrcamento <= 0) c.DiasOrcamento = 3;
    if (c.ModeloSaldo.trimmed().isEmpty()) c.ModeloSaldo = ModeloSaldoPadrao();
    if (c.ModeloOrcamento.trimmed().isEmpty()) c.ModeloOrcamento = ModeloOrcamentoPadrao();
    return c;
}

TProblemaCadastro ValidarConfigLembrete(const TConfigLembrete& c) {
    if (c.DiasOrcamento < 1 || c.DiasOrcamento > 365)
        return {QStringLiteral("Os dias para lembrar um orçamento vão de 1 a 365."),
                QStringLiteral("dias_orcamento")};
    if (c.ModeloSaldo.trimmed().isEmpty())
        return {QStringLiteral("Escreva a mensagem do lembrete de saldo."), QStringLiteral("modelo_saldo")};
    if (c.ModeloOrcamento.trimmed().isEmpty())
        return {QStringLiteral("Escreva a mensagem do lembrete de orçamento."),
                QStringLiteral("modelo_orcamento")};
    return {};
}

void SalvarConfigLembrete(TBanco& banco, const TConfigLembrete& c) {
    ValidarConfigLembrete(c).Exigir();
    // O texto igual ao padrão fica vazio: um padrão melhorado numa versão nova chega a quem não mudou.
    const auto guardado = [](const QString& modelo, const QString& padrao) {
        return modelo.trimmed() == padrao ? QString() : modelo.trimmed();
    };
    banco.Exec(QStringLiteral("INSERT OR REPLACE INTO lembrete_config (id, dias_orcamento, modelo_saldo, "
                              "modelo_orcamento) VALUES (1, :d, NULLIF(:s, ''), NULLIF(:o, ''))"),
               {c.DiasOrcamento, guardado(c.ModeloSaldo, ModeloSaldoPadrao()),
                guardado(c.ModeloOrcamento, ModeloOrcamentoPadrao())});
}

bool TACobrar::EhOrcamento() const {
    return Tipo == TipoOrcamento;
}

int ContarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento) {
    return static_cast<int>(
        ValorParaInteiro(banco.Escalar(QStringLiteral("SELECT COUNT(*) FROM (") +
                                           SqlLadosNoIndice(QStringLiteral("d.id")) + QLatin1Char(')'),
                                       {DataISO(hoje), LimiteOrcamento(hoje, diasOrcamento)})));
}

std::vector<TACobrar> ListarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento, int limite,
                                    bool pausados) {
    std::vector<TACobrar> lista;
    // Com limite, a mesma ordem no SQL (a espera mais longa é o "desde" mais antigo; sem ele, zero dias).
    const TParametros parametros{DataISO(hoje), LimiteOrcamento(hoje, diasOrcamento)};
    const QString& colunas = kColunas;
    QStringList ids;
    if (limite > 0) {
        // Primeiro os ids das primeiras, pela mesma ordem, só com o que ordena; depois só elas inteiras.
        banco.Percorrer(
            QStringLiteral("SELECT id FROM (") +
                (pausados ? SqlLista(QStringLiteral("SELECT ") + kOrdem +
                                         QStringLiteral(" FROM documento d WHERE "),
                                     true)
                          : SqlLadosNoIndice(kOrdem)) +
                QStringLiteral(") ORDER BY desde IS NULL, desde, falta DESC LIMIT %1").arg(limite),
            parametros,
            [&ids](const TConsulta& q) { ids << QString::number(ValorParaInteiro(q.Celula(0))); });
        if (ids.isEmpty()) return lista;
    }
    // Com limite, só as escolhidas (os ids são números do próprio banco), direto pela chave.
    const QString sql =
        limite > 0 ? colunas + QStringLiteral("d.id IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')')
                   : SqlLista(colunas, pausados);
    banco.Percorrer(sql, limite > 0 ? TParametros{} : parametros, [&](const TConsulta& q) {
        TACobrar a;
        a.DocumentoId = static_cast<int>(q.Inteiro(QStringLiteral("id")));
        a.Tipo = q.Texto(QStringLiteral("tipo"));
        a.Numero = static_cast<int>(q.Inteiro(QStringLiteral("numero")));
        a.Codigo = FormatarCodigo(a.Tipo, a.Numero);
        a.Status = q.Texto(QStringLiteral("status"));
        a.ClienteId = static_cast<int>(q.Inteiro(QStringLiteral("cliente_id")));
        a.Cliente = q.Texto(QStringLiteral("cliente"));
        a.Telefone = q.Texto(QStringLiteral("telefone"));
        a.Total = q.Numero(QStringLiteral("total"));
        a.Recebido = q.Numero(QStringLiteral("recebido"));
        a.Valor = std::max(0.0, ArredondarCentavos(a.Total - a.Recebido));
        const QDate alterado = DataDe(q.Texto(QStringLiteral("alterado")));
        if (a.EhOrcamento()) {
            a.Vencimento = DataDe(q.Texto(QStringLiteral("data_validade")));
            a.Desde = alterado;
        } else {
            a.Vencimento = DataDe(q.Texto(QStringLiteral("data_entrega")));
            if (a.Vencimento.isValid() && a.Vencimento < hoje) a.Desde = a.Vencimento;
            if ((a.Status == StatusPronto || a.Status == StatusEntregue) && alterado.isValid() &&
                (!a.Desde.isValid() || alterado < a.Desde))
                a.Desde = alterado;
        }
        a.Dias = a.Desde.isValid() ? std::max<qint64>(0, a.Desde.daysTo(hoje)) : 0;
        a.UltimoLembrete = QDateTime::fromString(q.Texto(QStringLiteral("ultimo")), kFormatoHora);
        a.Lembretes = static_cast<int>(q.Inteiro(QStringLiteral("lembretes")));
        lista.push_back(std::move(a));
    });
    std::stable_sort(lista.begin(), lista.end(), [](const TACobrar& x, const TACobrar& y) {
        if (x.Dias != y.Dias) return x.Dias > y.Dias;
        return x.Valor > y.Valor;
    });
    if (limite > 0 && lista.size() > static_cast<size_t>(limite)) lista.resize(static_cast<size_t>(limite));
    return lista;
}

TTotaisACobrar TotalizarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento) {
    TTotaisACobrar t;
    banco.Percorrer(
        QStringLiteral("SELECT lado, COUNT(*), SUM(ROUND(falta, 2)) FROM (") +
            SqlLadosNoIndice(QStringLiteral("MAX(d.total - COALESCE(d.valor_pago, 0), 0) AS falta")) +
            QStringLiteral(") GROUP BY lado"),
        {DataISO(hoje), LimiteOrcamento(hoje, diasOrcamento)}, [&t](const TConsulta& q) {
            const int n = static_cast<int>(ValorParaInteiro(q.Celula(1)));
            const double valor = ArredondarCentavos(ValorParaNumero(q.Celula(2)));
            if (ValorParaTexto(q.Celula(0)) == TipoOrcamento)
                t.Orcamentos = n, t.ValorOrcamentos = valor;
            else
                t.Pedidos = n, t.Saldo = valor;
        });
    return t;
}

TTotaisACobrar SomarACobrar(const std::vector<TACobrar>& lista) {
    TTotaisACobrar t;
    for (const TACobrar& a : lista) {
        if (a.EhOrcamento()) {
            ++t.Orcamentos;
            t.ValorOrcamentos += a.Valor;
        } else {
            ++t.Pedidos;
            t.Saldo += a.Valor;
        }
    }
    t.Saldo = ArredondarCentavos(t.Saldo);
    t.ValorOrcamentos = ArredondarCentavos(t.ValorOrcamentos);
    return t;
}

void RegistrarLembrete(TBanco& banco, int documentoId, const QDateTime& quando, const QString& mensagem) {
    banco.Exec(
        QStringLiteral("INSERT INTO lembrete (documento_id, enviado_em, mensagem) VALUES (:d, :e, :m)"),
        {documentoId, quando.toString(kFormatoHora), mensagem});
}

void DefinirNaoLembrar(TBanco& banco, int documentoId, bool naoLembrar, const QDateTime& agora) {
    if (naoLembrar)
        banco.Exec(
            QStringLiteral("INSERT OR IGNORE INTO lembrete_pausa (documento_id, desde) VALUES (:d, :a)"),
            {documentoId, agora.toString(kFormatoHora)});
    else
        banco.Exec(QStringLiteral("DELETE FROM lembrete_pausa WHERE documento_id = :d"), {documentoId});
}

bool NaoLembrar(TBanco& banco, int documentoId) {
    return !banco
                .Escalar(QStringLiteral("SELECT 1 FROM lembrete_pausa WHERE documento_id = :d"),
                         {documentoId})
                .EhNulo();
}

QString PreencherModelo(const QString& modelo, const TCamposLembrete& campos) {
    const std::pair<QString, const QString*> trocas[] = {{QStringLiteral("{cliente}"), &campos.Cliente},
                                                         {QStringLiteral("{documento}"), &campos.Documento},
                                                         {QStringLiteral("{valor}"), &campos.Valor},
                                                         {QStringLiteral("{vencimento}"), &campos.Vencimento},
                                                         {QStringLiteral("{pix}"), &campos.Pix}};
    QStringList saida;
    QString texto = modelo;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        bool vazio = false;
        for (const auto& [marca, valor] : trocas) {
            if (!linha.contains(marca)) continue;
            vazio = vazio || valor->trimmed().isEmpty();
            linha.replace(marca, *valor);
        }
        if (vazio) {
            if (!saida.isEmpty() && saida.last().trimmed().endsWith(QLatin1Char(':'))) saida.removeLast();
            continue;
        }
        linha = linha.trimmed().isEmpty() ? QString() : linha;
        // Uma linha em branco só entre parágrafos.
        if (linha.isEmpty() && (saida.isEmpty() || saida.last().isEmpty())) continue;
        saida << linha;
    }
    while (!saida.isEmpty() && saida.last().isEmpty())
        saida.removeLast();
    return saida.join(QLatin1Char('\n'));
}
