// Esquema do banco: criação das tabelas, migração da geração antiga e dados da primeira execução.
// Cada passo pode rodar a cada partida sem efeito repetido.
#include "data/banco.h"
#include "data/conversao.h"

#include <QDir>

namespace {

// Written only when row 1 of configuracao is created; changing it here doesn't touch the text of a
// database that already has that row.
const QString kTermosPadrao =
    QStringLiteral("Orçamento válido pelo prazo indicado. Produção iniciada após confirmação do pagamento. "
                   "Pequenas variações de cor e textura são características do processo de impressão 3D.");

const char* const kTabelas[] = {
    R"(CREATE TABLE IF NOT EXISTS sistema (
  id INTEGER PRIMARY KEY,
  versao INTEGER))",
    R"(CREATE TABLE IF NOT EXISTS empresa (
  id INTEGER PRIMARY KEY,
  nome_fantasia TEXT, razao_social TEXT, cnpj TEXT, telefone TEXT, whatsapp TEXT, email TEXT,
  instagram TEXT, site TEXT, cep TEXT, rua TEXT, numero TEXT, bairro TEXT, cidade TEXT, uf TEXT,
  logo TEXT, chave_pix TEXT))",
    R"(CREATE TABLE IF NOT EXISTS configuracao (
  id INTEGER PRIMARY KEY,
  custo_kwh REAL DEFAULT 0.95,
  valor_hora_mao_obra REAL DEFAULT 25,
  margem_padrao REAL DEFAULT 100,
  taxa_falha REAL DEFAULT 10,
  impostos_taxas REAL DEFAULT 0,
  custo_embalagem REAL DEFAULT 5,
  validade_dias INTEGER DEFAULT 7,
  prazo_dias INTEGER DEFAULT 5,
  forma_pagamento TEXT DEFAULT 'PIX',
  termos TEXT,
  arredondar INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS material (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nome TEXT NOT NULL,
  tipo TEXT, marca TEXT, cor TEXT,
  preco_kg REAL DEFAULT 0,
  estoque_g REAL DEFAULT 0,
  ativo INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS impressora (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nome TEXT NOT NULL,
  modelo TEXT,
  potencia_w REAL DEFAULT 0,
  valor REAL DEFAULT 0,
  vida_util_h REAL DEFAULT 0,
  manutencao_h REAL DEFAULT 0,
  ativo INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS cliente (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nome TEXT NOT NULL,
  documento TEXT, telefone TEXT, email TEXT,
  cep TEXT, rua TEXT, numero TEXT, bairro TEXT, cidade TEXT, uf TEXT,
  observacao TEXT,
  criado_em TEXT DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS produto (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nome TEXT NOT NULL,
  descricao TEXT,
  material_id INTEGER REFERENCES material(id) ON DELETE SET NULL,
  impressora_id INTEGER REFERENCES impressora(id) ON DELETE SET NULL,
  peso_g REAL DEFAULT 0,
  tempo_h REAL DEFAULT 0,
  mao_obra_min REAL DEFAULT 0,
  extras REAL DEFAULT 0,
  margem REAL,
  ativo INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS documento (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  tipo TEXT NOT NULL,
  numero INTEGER NOT NULL,
  cliente_id INTEGER NOT NULL REFERENCES cliente(id) ON DELETE RESTRICT,
  data_emissao DATE,
  data_validade DATE,
  data_entrega DATE,
  status TEXT,
  forma_pagamento TEXT,
  subtotal REAL DEFAULT 0,
  desconto REAL DEFAULT 0,
  frete REAL DEFAULT 0,
  embalagem REAL DEFAULT 0,
  total REAL DEFAULT 0,
  custo_total REAL DEFAULT 0,
  valor_pago REAL DEFAULT 0,
  observacao TEXT,
  origem_id INTEGER,
  criado_em TEXT DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS documento_item (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  documento_id INTEGER NOT NULL REFERENCES documento(id) ON DELETE CASCADE,
  produto_id INTEGER,
  descricao TEXT,
  material_id INTEGER,
  material_nome TEXT,
  impressora_id INTEGER,
  quantidade REAL DEFAULT 1,
  peso_g REAL DEFAULT 0, tempo_h REAL DEFAULT 0, mao_obra_min REAL DEFAULT 0, extras REAL DEFAULT 0,
  preco_kg REAL DEFAULT 0, potencia_w REAL DEFAULT 0, custo_kwh REAL DEFAULT 0,
  valor_impressora REAL DEFAULT 0, vida_util_h REAL DEFAULT 0, manutencao_h REAL DEFAULT 0,
  valor_hora_mao_obra REAL DEFAULT 0, taxa_falha REAL DEFAULT 0, margem REAL DEFAULT 0,
  impostos REAL DEFAULT 0,
  arredondar INTEGER DEFAULT 0,
  preco_manual INTEGER DEFAULT 0,
  custo_unit REAL DEFAULT 0,
  preco_unit REAL DEFAULT 0,
  total REAL DEFAULT 0))",
    // As listas de orçamentos e pedidos leem só deste índice (número mais novo primeiro, com as
    // colunas que mostram), sem visitar as linhas do documento; ele também serve a quem procura
    // por tipo e número, no lugar do antigo ix_documento_tipo.
    "CREATE INDEX IF NOT EXISTS ix_documento_lista ON documento(tipo, numero, cliente_id, status, "
    "data_emissao, "
    "data_validade, data_entrega, total, valor_pago)",
    "DROP INDEX IF EXISTS ix_documento_tipo",
    // Por tipo e situação: a expiração dos orçamentos vencidos vai direto aos que estão em rascunho
    // ou enviados, e os contadores do menu e os números do painel (pedidos em andamento e
    // atrasados, orçamentos em aberto e o valor deles) leem só do índice.
    "DROP INDEX IF EXISTS ix_documento_validade",
    "CREATE INDEX IF NOT EXISTS ix_documento_situacao ON documento(tipo, status, data_validade, "
    "data_entrega, "
    "total)",
    // A ordem das próximas entregas (sem data por último) está no próprio índice: a lista lê as 20
    // primeiras e para, sem ordenar todos os pedidos em andamento nem buscar o cliente de cada um.
    "DROP INDEX IF EXISTS ix_documento_entregas",
    "CREATE INDEX IF NOT EXISTS ix_documento_proximas_entregas ON documento(tipo, (CASE WHEN data_entrega "
    "IS NULL OR data_entrega = '' THEN 1 ELSE 0 END), data_entrega, status, numero, cliente_id, total) "
    "WHERE status NOT IN ('Entregue', 'Cancelado')",
    // Os pedidos e o total comprado de cada cliente (a página de clientes), e a exclusão de um
    // cliente, que conta os documentos dele.
    "DROP INDEX IF EXISTS ix_documento_cliente",
    "CREATE INDEX IF NOT EXISTS ix_documento_por_cliente ON documento(cliente_id, tipo, status, total)",
    "CREATE INDEX IF NOT EXISTS ix_item_documento ON documento_item(documento_id)",
    // Os clientes em ordem de nome: a escolha do cliente no documento lê os primeiros que batem
    // com o que foi digitado e para, sem ordenar os milhares de clientes a cada tecla.
    "CREATE INDEX IF NOT EXISTS ix_cliente_nome ON cliente(nome COLLATE NOCASE)",
    // O menor e o maior total de cada tipo, direto no índice: a largura da coluna do total das listas.
    "CREATE INDEX IF NOT EXISTS ix_documento_total ON documento(tipo, total)",
    // O pedido gerado de um orçamento (converter uma vez só, a exclusão do orçamento): sem ele, cada
    // conversão percorria todos os documentos.
    "CREATE INDEX IF NOT EXISTS ix_documento_origem ON documento(origem_id) WHERE origem_id IS NOT NULL",
    // Os pedidos da fila de produção na ordem do documento, com o que a fila lê deles: num banco de
    // muitos anos, poucas páginas em vez do índice de todas as situações. A lista de situações é a
    // mesma, na mesma ordem, do comando que o usa (o SQLite só usa o índice parcial quando a condição
    // dele está no comando). Os atrasados do painel vêm do resumo por entrega, sem índice próprio.
    "DROP INDEX IF EXISTS ix_documento_em_andamento",
    "CREATE INDEX IF NOT EXISTS ix_documento_na_fila ON documento(id, tipo, status, numero, data_entrega, "
    "cliente_id) WHERE tipo = 'P' AND status IN ('Aguardando', 'Em produção')",
};

// The mp_ columns are not listed here: CriarEstrutura adds them by ALTER TABLE, so a new table and
// an older one reach the same shape by the same path.
const char* const kRecebimento = R"(CREATE TABLE IF NOT EXISTS recebimento (
  id INTEGER PRIMARY KEY,
  pix_ativo INTEGER DEFAULT 1,
  pix_tipo TEXT DEFAULT 'CPF/CNPJ',
  pix_chave TEXT, pix_nome TEXT, pix_cidade TEXT,
  pix_qrcode INTEGER DEFAULT 1,
  ted_ativo INTEGER DEFAULT 0,
  ted_banco TEXT, ted_agencia TEXT, ted_conta TEXT,
  ted_tipo_conta TEXT DEFAULT 'Corrente',
  ted_titular TEXT, ted_documento TEXT,
  credito_ativo INTEGER DEFAULT 0,
  credito_taxa REAL DEFAULT 4.99,
  credito_parcelas INTEGER DEFAULT 3,
  credito_sem_juros INTEGER DEFAULT 1,
  credito_link TEXT,
  debito_ativo INTEGER DEFAULT 0,
  debito_taxa REAL DEFAULT 1.99,
  dinheiro_ativo INTEGER DEFAULT 1,
  boleto_ativo INTEGER DEFAULT 0,
  boleto_provedor TEXT,
  boleto_taxa REAL DEFAULT 0,
  boleto_vencimento INTEGER DEFAULT 3,
  boleto_multa REAL DEFAULT 2,
  boleto_juros REAL DEFAULT 1,
  boleto_instrucoes TEXT, boleto_link TEXT,
  sinal_pct REAL DEFAULT 0))";

// Seeds the payment settings from the company row, so that row must be inserted first; without it
// the SELECT yields nothing and no row is created. A null or empty razao_social falls back to
// nome_fantasia. OR IGNORE keeps an existing row 1, so later changes to the company are not copied
// over.
const char* const kRecebimentoLinha = R"(INSERT OR IGNORE INTO recebimento
  (id, pix_chave, pix_nome, pix_cidade, ted_titular, ted_documento)
SELECT 1, chave_pix,
  CASE WHEN COALESCE(razao_social, '') <> '' THEN razao_social ELSE nome_fantasia END,
  cidade,
  CASE WHEN COALESCE(razao_social, '') <> '' THEN razao_social ELSE nome_fantasia END,
  cnpj
FROM empresa WHERE id = 1)";

// Charges are deleted along with their documento, as long as foreign keys are on. The columns of
// schema 8, such as falha and teste, are added in CriarEstrutura.
const char* const kCobranca = R"(CREATE TABLE IF NOT EXISTS cobranca (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  documento_id INTEGER NOT NULL REFERENCES documento(id) ON DELETE CASCADE,
  provedor TEXT NOT NULL,
  externo_id TEXT NOT NULL,
  valor REAL NOT NULL,
  status TEXT NOT NULL DEFAULT 'pendente',
  qr_code TEXT,
  criado_em TEXT, expira_em TEXT, pago_em TEXT,
  valor_pago REAL DEFAULT 0))";

QString Sql(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

bool TBanco::TabelaExiste(const QString& nome) {
    return ValorParaInteiro(Escalar(
               QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=:t"), {nome})) >
           0;
}

// A missing table answers false instead of failing, which lets PrepararEsquema ask about cliente
// on a brand new database.
bool TBanco::ColunaExiste(const QString& tabela, const QString& coluna) {
    if (!TabelaExiste(tabela)) return false;
    // pragma_table_info aceita o nome como parâmetro: nada de nome colado no SQL.
    const TConsulta q = Abrir(QStringLiteral("SELECT name FROM pragma_table_info(:t)"), {tabela});
    // Walks a copy because q is const and Proximo moves the cursor.
    for (TConsulta c = q; !c.Fim(); c.Proximo())
        if (c.Texto(QStringLiteral("name")).compare(coluna, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Does nothing when the source is missing or the target name is taken. Table names can't be bound
// as parameters, so they are pasted in between quotes; the callers pass fixed names.
void TBanco::RenomearTabela(const QString& de, const QString& para) {
    if (TabelaExiste(de) && !TabelaExiste(para))
        Exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(de, para));
}

void TBanco::ExcluirTabela(const QString& nome) {
    if (TabelaExiste(nome)) Exec(QStringLiteral("DROP TABLE \"%1\"").arg(nome));
}

// Brings the database to VersaoEsquema: detects the old generation, then migrates, creates and
// stamps the version in one transaction. SQLite undoes table changes on rollback too, so a failure
// midway leaves neither half-created tables nor a version number without its structure.
void TBanco::PrepararEsquema() {
    // Either sign is enough. MigrarLegado removes both, by dropping endereco and by replacing
    // cliente with a table that has nome, so the next start no longer sees an old database. This
    // must be read before CriarEstrutura runs.
    const bool legado = TabelaExiste(QStringLiteral("endereco")) ||
                        ColunaExiste(QStringLiteral("cliente"), QStringLiteral("nome_cliente"));
    // As chaves estrangeiras só mudam fora de transação: desligadas enquanto a geração antiga é
    // copiada, ligadas quando tudo foi confirmado.
    Exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    {
        TTransacao t(*this);
        if (legado) {
            try {
                MigrarLegado();
            } catch (const EBanco& e) {
                // Rethrown with the same SQLite code, so the caller can still tell a full disk
                // from a damaged file. On its way out the exception destroys t, which rolls back
                // the renames and copies; the message's promise about the file rests on that. The
                // two-argument arg fills both marks in one pass, so a "%2" inside the path is not
                // replaced.
                throw EBanco(
                    QStringLiteral("O banco de dados é de uma versão antiga do programa e não pôde ser "
                                   "convertido (%2).\nRestaure um backup ou procure o suporte. O arquivo "
                                   "não foi alterado.\n\nArquivo: %1")
                        .arg(QDir::toNativeSeparators(FCaminho), e.Mensagem()),
                    e.Codigo());
            }
        }
        // After a migration this is the second run in the same transaction; the IF NOT EXISTS, OR
        // IGNORE and ColunaExiste checks make it harmless.
        CriarEstrutura();
        // An empty sistema gives 0. A new database therefore gets the version row and the sample
        // data; one at version 7 is only updated to 8; one just migrated already reads 8 and takes
        // neither branch, so no samples are mixed with its own data. A number above VersaoEsquema
        // is left as it is.
        const int64_t versao =
            ValorParaInteiro(Escalar(QStringLiteral("SELECT COALESCE(MAX(versao),0) FROM sistema")));
        if (versao == 0) {
            Exec(QStringLiteral("INSERT INTO sistema (id, versao) VALUES (1, :v)"), {VersaoEsquema});
            InserirDadosIniciais();
        } else if (versao < VersaoEsquema) {
            Exec(QStringLiteral("UPDATE sistema SET versao = :v"), {VersaoEsquema});
        }
        t.Confirmar();
    }
    Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

void TBanco::AcrescentarColunas(std::span<const TColunaNova> colunas) {
    for (const TColunaNova& c : colunas)
        if (!ColunaExiste(QString::fromUtf8(c.Tabela), QString::fromUtf8(c.Nome)))
            Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                     .arg(QString::fromUtf8(c.Tabela), QString::fromUtf8(c.Nome),
                          QString::fromUtf8(c.Definicao)));
}

void TBanco::CriarEstrutura() {
    for (const char* sql : kTabelas)
        Exec(Sql(sql));
    Exec(QStringLiteral("INSERT OR IGNORE INTO configuracao (id, termos) VALUES (1, :t)"), {kTermosPadrao});
    Exec(QStringLiteral("INSERT OR IGNORE INTO empresa (id, nome_fantasia) VALUES (1, :n)"),
         {QStringLiteral("Minha Impressão 3D")});
    Exec(Sql(kRecebimento));
    Exec(Sql(kRecebimentoLinha));
    if (!ColunaExiste(QStringLiteral("recebimento"), QStringLiteral("mp_ativo"))) {
        Exec(QStringLiteral("ALTER TABLE recebimento ADD COLUMN mp_ativo INTEGER DEFAULT 0"));
        Exec(QStringLiteral("ALTER TABLE recebimento ADD COLUMN mp_token TEXT"));
        Exec(QStringLiteral("ALTER TABLE recebimento ADD COLUMN mp_conta TEXT"));
        Exec(QStringLiteral("ALTER TABLE recebimento ADD COLUMN mp_taxa REAL DEFAULT 0.99"));
    }
    Exec(Sql(kCobranca));
    Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cobranca_documento ON cobranca(documento_id)"));
    Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cobranca_status ON cobranca(status)"));
    // Esquema 8: a conferência que recusou a resposta (falha), por que a cobrança acabou assim
    // (motivo: recusa, estorno), o estorno já visto e quando o Pix pago foi olhado de novo, e as
    // cobranças e o pagador do modo de teste.
    if (!ColunaExiste(QStringLiteral("cobranca"), QStringLiteral("falha"))) {
        Exec(QStringLiteral("ALTER TABLE cobranca ADD COLUMN falha TEXT"));
        Exec(QStringLiteral("ALTER TABLE cobranca ADD COLUMN motivo TEXT"));
        Exec(QStringLiteral("ALTER TABLE cobranca ADD COLUMN valor_estornado REAL DEFAULT 0"));
        Exec(QStringLiteral("ALTER TABLE cobranca ADD COLUMN reconferido_em TEXT"));
        Exec(QStringLiteral("ALTER TABLE cobranca ADD COLUMN teste INTEGER DEFAULT 0"));
    }
    if (!ColunaExiste(QStringLiteral("recebimento"), QStringLiteral("mp_teste"))) {
        Exec(QStringLiteral("ALTER TABLE recebimento ADD COLUMN mp_teste INTEGER DEFAULT 0"));
        Exec(QStringLiteral("ALTER TABLE recebimento ADD COLUMN mp_teste_email TEXT"));
    }
    // O serviço de consulta de CEP (vazio: o padrão do programa).
    if (!ColunaExiste(QStringLiteral("configuracao"), QStringLiteral("servico_cep")))
        Exec(QStringLiteral("ALTER TABLE configuracao ADD COLUMN servico_cep TEXT"));
    CriarCanais();
    CriarPagamentos();
    CriarEstoque();
    CriarFila();
    CriarHoras();
    // Os gatilhos por último: a cópia do backup (VACUUM INTO) recria os gatilhos depois das tabelas e
    // dos índices, e o arquivo copiado sai igual ao original.
    CriarResumoDocumentos();
}

void TBanco::InserirDadosIniciais() {
    if (ValorParaInteiro(Escalar(QStringLiteral("SELECT COUNT(*) FROM material"))) == 0) {
        struct M {
            const char16_t* nome;
            const char16_t* tipo;
            const char16_t* cor;
            double precoKg, estoqueG;
        };
        const M materiais[] = {{u"PLA Preto", u"PLA", u"Preto", 110, 1000},
                               {u"PLA Branco", u"PLA", u"Branco", 110, 1000},
                               {u"PETG Transparente", u"PETG", u"Transparente", 130, 1000},
                               {u"TPU Flexível", u"TPU", u"Preto", 180, 500}};
        for (const M& m : materiais)
            Exec(QStringLiteral("INSERT INTO material (nome, tipo, marca, cor, preco_kg, estoque_g) "
                                "VALUES (:n, :t, :m, :c, :p, :e)"),
                 {QString::fromUtf16(m.nome), QString::fromUtf16(m.tipo), QString(),
                  QString::fromUtf16(m.cor), m.precoKg, m.estoqueG});
        AbrirSaldosDeEstoque();
    }
    if (ValorParaInteiro(Escalar(QStringLiteral("SELECT COUNT(*) FROM impressora"))) == 0)
        Exec(QStringLiteral(
                 "INSERT INTO impressora (nome, modelo, potencia_w, valor, vida_util_h, manutencao_h) "
                 "VALUES (:n, :m, :p, :v, :vu, :mh)"),
             {QStringLiteral("Impressora 1"), QStringLiteral("FDM"), 150.0, 3500.0, 6000.0, 0.40});
    SemearPlanosDeManutencao();
}

// Dentro da transação de PrepararEsquema, com as chaves estrangeiras desligadas.
void TBanco::MigrarLegado() {
    const std::pair<const char*, const char*> renomes[] = {
        {"cliente", "_old_cliente"}, {"produto", "_old_produto"}, {"configuracao", "_old_configuracao"},
        {"empresa", "_old_empresa"}, {"pedido", "_old_pedido"},   {"itempedido", "_old_itempedido"}};
    for (const auto& [de, para] : renomes)
        RenomearTabela(Sql(de), Sql(para));
    ExcluirTabela(QStringLiteral("sistema"));
    CriarEstrutura();

    // Clientes: nome vazio vira "Cliente <id>"; o endereço vem das tabelas antigas quando existem.
    if (TabelaExiste(QStringLiteral("_old_cliente"))) {
        const QString nome =
            QStringLiteral("CASE WHEN COALESCE(c.nome_cliente, '') <> '' THEN c.nome_cliente "
                           "ELSE 'Cliente ' || c.id END");
        if (TabelaExiste(QStringLiteral("endereco")) && TabelaExiste(QStringLiteral("estado")))
            Exec(QStringLiteral("INSERT INTO cliente (id, nome, documento, telefone, rua, numero, bairro, "
                                "cep, cidade, uf) "
                                "SELECT c.id, ") +
                 nome +
                 QStringLiteral(", c.cpf, c.telefone, e.rua, e.numero, e.bairro, e.cep, e.cidade, s.uf "
                                "FROM _old_cliente c LEFT JOIN endereco e ON e.id = c.endereco_id "
                                "LEFT JOIN estado s ON s.id = e.estado_id"));
        else
            Exec(QStringLiteral("INSERT INTO cliente (id, nome, documento, telefone) SELECT c.id, ") + nome +
                 QStringLiteral(", c.cpf, c.telefone FROM _old_cliente c"));
    }

    if (TabelaExiste(QStringLiteral("_old_produto")))
        Exec(QStringLiteral(
            "INSERT INTO produto (id, nome, descricao, peso_g, tempo_h, margem, ativo) "
            "SELECT id, descricao, observacao, COALESCE(peso_gramas, 0), COALESCE(tempo_horas, 0), "
            "NULLIF(margem_lucro, 0), COALESCE(ativo, 1) FROM _old_produto"));

    if (TabelaExiste(QStringLiteral("_old_empresa")))
        Exec(QStringLiteral(
            "UPDATE empresa SET (nome_fantasia, razao_social, cnpj, cidade, rua, numero, telefone, logo) = "
            "(SELECT nome_empresa, nome_razao, cnpj, cidade, rua, numero, telefone, logo "
            "FROM _old_empresa ORDER BY rowid LIMIT 1) "
            "WHERE id = 1 AND EXISTS (SELECT 1 FROM _old_empresa)"));

    if (TabelaExiste(QStringLiteral("_old_configuracao"))) {
        Exec(QStringLiteral(
            "UPDATE configuracao SET (custo_kwh, margem_padrao, taxa_falha, custo_embalagem) = "
            "(SELECT custo_kwh, porcentagem_lucro, margem_erro, custo_embalagem "
            "FROM _old_configuracao ORDER BY rowid LIMIT 1) "
            "WHERE id = 1 AND EXISTS (SELECT 1 FROM _old_configuracao)"));
        Exec(QStringLiteral("INSERT INTO material (nome, tipo, preco_kg) "
                            "SELECT 'Filamento padrão', 'PLA', valor_filamento_kg FROM _old_configuracao "
                            "WHERE valor_filamento_kg > 0 ORDER BY rowid LIMIT 1"));
        Exec(QStringLiteral(
            "INSERT INTO impressora (nome, potencia_w, valor, vida_util_h, manutencao_h) "
            "SELECT 'Impressora principal', potencia_watts, valor_impressora, vida_util_horas, "
            "CASE WHEN vida_util_horas > 0 THEN custo_manutencao / vida_util_horas ELSE 0 END "
            "FROM _old_configuracao WHERE potencia_watts > 0 OR valor_impressora > 0 "
            "ORDER BY rowid LIMIT 1"));
    }

    if (TabelaExiste(QStringLiteral("_old_pedido"))) {
        Exec(QStringLiteral(
            "INSERT INTO documento (id, tipo, numero, cliente_id, data_emissao, status, observacao) "
            "SELECT p.id, 'P', p.id, p.cliente_id, date(p.data), 'Aguardando', p.observacao "
            "FROM _old_pedido p WHERE p.cliente_id IN (SELECT id FROM cliente)"));
        if (TabelaExiste(QStringLiteral("_old_itempedido")))
            Exec(QStringLiteral(
                "INSERT INTO documento_item (documento_id, produto_id, descricao, quantidade, peso_g, "
                "tempo_h, "
                "custo_unit, preco_unit, total, preco_manual) "
                "SELECT i.pedido_id, i.produto_id, i.descricao, COALESCE(i.quantidade, 1), "
                "COALESCE(i.peso_gramas, 0), "
                "COALESCE(i.tempo_horas, 0), COALESCE(i.custo_total, 0), COALESCE(i.preco_venda, 0), "
                "COALESCE(i.preco_venda, 0) * COALESCE(i.quantidade, 1), 1 "
                "FROM _old_itempedido i WHERE i.pedido_id IN (SELECT id FROM documento)"));
        Exec(QStringLiteral("UPDATE documento SET (subtotal, custo_total) = "
                            "(SELECT COALESCE(SUM(total), 0), COALESCE(SUM(custo_unit * quantidade), 0) "
                            "FROM documento_item WHERE documento_id = documento.id)"));
        Exec(QStringLiteral("UPDATE documento SET total = subtotal"));
    }

    const char* const velhas[] = {"_old_itempedido",   "_old_pedido",  "_old_produto", "_old_cliente",
                                  "_old_configuracao", "_old_empresa", "endereco",     "estado"};
    for (const char* nome : velhas)
        ExcluirTabela(Sql(nome));
    // A impressora que veio da geração antiga ganha o plano sugerido, como as que nascem aqui.
    SemearPlanosDeManutencao();
    Exec(QStringLiteral("INSERT INTO sistema (id, versao) VALUES (1, :v)"), {VersaoEsquema});
}
