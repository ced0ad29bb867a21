#include "data/banco.h"

#include "data/conversao.h"
#include "platform/pastas.h"
#include "platform/tarefas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <sqlite3.h>

TBanco* Banco = nullptr;

namespace {

constexpr int kMaxPreparados = 256;

QString MensagemSqlite(sqlite3* conn, int codigo) {
    const char* msg = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(codigo);
    return QString::fromUtf8(msg ? msg : sqlite3_errstr(codigo));
}

// Textos que se repetem numa coluna (a situação, as datas, o nome do cliente em cada documento) são
// convertidos uma vez e compartilhados pelas linhas: numa lista de dezenas de milhares de linhas são
// dezenas de milhares de alocações a menos. Numa coluna de textos quase todos diferentes a procura
// não compensa e é desligada.
class TTextosDaColuna {
public:
    QString Ler(const char* p, int n) {
        if (FDesligada) return QString::fromUtf8(p, n);
        ++FLidos;
        if (const auto it = FVistos.constFind(QByteArray::fromRawData(p, n)); it != FVistos.cend())
            return *it;
        QString texto = QString::fromUtf8(p, n);
        FVistos.insert(QByteArray(p, n), texto);
        if (FLidos >= kAmostra && FVistos.size() * 4 > FLidos * 3) {
            FDesligada = true;
            FVistos.clear();
        }
        return texto;
    }

private:
    static constexpr qsizetype kAmostra = 256;
    QHash<QByteArray, QString> FVistos;
    qsizetype FLidos = 0;
    bool FDesligada = false;
};

// Com `textos`, um texto já visto nesta coluna vem compartilhado (as consultas de muitas linhas).
TValor LerColuna(sqlite3_stmt* stmt, int i, TTextosDaColuna* textos = nullptr) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return TValor(static_cast<long long>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return TValor(sqlite3_column_double(stmt, i));
    case SQLITE_NULL:
        return TValor::Nulo();
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        const int n = sqlite3_column_bytes(stmt, i);
        return TValor(textos ? textos->Ler(p, n) : QString::fromUtf8(p, n));
    }
    }
}

} // namespace

// Comando preparado em uso: devolve-o limpo ao cache ao sair do escopo, também por exceção.
class TBanco::TComando {
public:
    TComando(TBanco& banco, const QString& sql, const TParametros& params)
        : FBanco(banco), FStmt(banco.Preparar(sql)) {
        try {
            FBanco.Vincular(FStmt, params);
        } catch (...) {
            FBanco.Liberar(FStmt);
            throw;
        }
    }
    ~TComando() { FBanco.Liberar(FStmt); }
    // true: há linha; false: terminou.
    bool Passo() {
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        FBanco.Falhar(rc);
    }
    sqlite3_stmt* Stmt() const { return FStmt; }

private:
    TBanco& FBanco;
    sqlite3_stmt* FStmt;
};

// A conexão da conferência de fundo enquanto ela roda. Fechar o banco a interrompe com
// sqlite3_interrupt, que vale no meio da varredura: o quick_check é uma instrução só da máquina do
// SQLite, e o progress handler só é chamado entre instruções.
struct TConferenciaFundo {
    std::mutex Trava;
    sqlite3* Conn = nullptr;
    std::atomic<bool> Cancelada = false;
    // A linha de execução da tarefa, guardada quando ela começa: o SQLite chama o tratador de progresso
    // a cada passo da máquina dele (milhões numa conferência), e procurar a linha a cada vez custava
    // mais que a própria conferência.
    QThread* Linha = nullptr;
    std::function<void()> Trabalho;
    std::once_flag Iniciada;
    // Na primeira chamada (o relógio ou quem vai gravar), a tarefa começa.
    void Iniciar() {
        std::call_once(Iniciada, [this] { IniciarTarefa(std::move(Trabalho), "ConferenciaBanco"); });
    }
};

TBanco::TBanco() = default;

TBanco::~TBanco() {
    Fechar();
}

void TBanco::Fechar() {
    if (FFundo) {
        std::lock_guard<std::mutex> trava(FFundo->Trava);
        FFundo->Cancelada = true;
        if (FFundo->Conn) sqlite3_interrupt(FFundo->Conn);
    }
    FFundo.reset();
    FConferencia = {};
    for (sqlite3_stmt* s : std::as_const(FPreparados))
        sqlite3_finalize(s);
    FPreparados.clear();
    if (FConn) {
        sqlite3_close_v2(FConn);
        FConn = nullptr;
    }
}

void TBanco::Falhar(int codigo) {
    // Disco cheio, disco que recusa a escrita (o limite do sistema, o pendrive que saiu) e arquivo
    // protegido são falhas do ambiente, não do comando: a mensagem diz o que fazer. As demais levam o
    // texto do próprio SQLite.
    switch (codigo & 0xff) {
    case SQLITE_IOERR:
        throw EBanco(
            QStringLiteral("O disco recusou a gravação no banco de dados.\n"
                           "Confira se há espaço livre e se o disco está conectado e tente de novo; o "
                           "que já estava salvo não foi alterado."),
            SQLITE_IOERR);
    case SQLITE_FULL:
        throw EBanco(QStringLiteral("Não há espaço livre no disco para gravar no banco de dados.\n"
                                    "Libere espaço e tente de novo; o que já estava salvo não foi alterado."),
                     SQLITE_FULL);
    case SQLITE_READONLY:
        throw EBanco(QStringLiteral("O banco de dados está protegido contra gravação.\n"
                                    "Confira as permissões do arquivo e da pasta e tente de novo; o que já "
                                    "estava salvo não foi alterado."),
                     SQLITE_READONLY);
    default:
        throw EBanco(MensagemSqlite(FConn, codigo), codigo & 0xff);
    }
}

sqlite3_stmt* TBanco::Preparar(const QString& sql) {
    if (!FConn) throw EBanco(QStringLiteral("O banco de dados não está aberto."));
    if (sqlite3_stmt* s = FPreparados.take(sql)) return s;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(FConn, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Falhar(rc);
    }
    if (!stmt) // texto vazio ou só comentário
        throw EBanco(QStringLiteral("Comando SQL vazio."));
    return stmt;
}

void TBanco::Liberar(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const QString sql = QString::fromUtf8(sqlite3_sql(stmt));
    if (FPreparados.size() >= kMaxPreparados && !FPreparados.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    if (sqlite3_stmt* antigo = FPreparados.value(sql); antigo && antigo != stmt) sqlite3_finalize(antigo);
    FPreparados.insert(sql, stmt);
}

void TBanco::Vincular(sqlite3_stmt* stmt, const TParametros& params) {
    // O SQLite numera os parâmetros nomeados na ordem em que aparecem pela primeira vez,
    // e um nome repetido reaproveita o número: é exatamente a ordem dos valores.
    const int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < n && i < static_cast<int>(params.size()); ++i) {
        const TValor& v = params[static_cast<size_t>(i)];
        int rc = SQLITE_OK;
        switch (v.Tipo()) {
        case TTipoValor::tvInteiro:
            rc = sqlite3_bind_int64(stmt, i + 1, v.Inteiro());
            break;
        case TTipoValor::tvReal:
            rc = sqlite3_bind_double(stmt, i + 1, v.Real());
            break;
        case TTipoValor::tvTexto: {
            const QByteArray t = v.Texto().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) Falhar(rc);
    }
}

void TBanco::Conectar(const QString& caminho, int modo) {
    FCaminho = caminho.isEmpty() ? PastaDados() + QDir::separator() + QStringLiteral("banco.db") : caminho;
    Fechar();
    // Sem URI: o caminho é só um caminho. Travamento normal, para que outros programas leiam.
    // Sem a trava da conexão: esta é usada por uma thread só (as tarefas de fundo abrem a sua), e
    // a trava custava travar e destravar um mutex a cada célula lida.
    // O banco guarda o token do Mercado Pago e os dados dos clientes: só o dono lê. O SQLite cria o
    // WAL e o SHM com as permissões do banco; um banco de antes (0644) é fechado aqui, com os dois.
    if (modo & SQLITE_OPEN_CREATE) CriarArquivoPrivado(FCaminho);
    for (const char* sufixo : {"", "-wal", "-shm"})
        TornarPrivado(FCaminho + QLatin1String(sufixo));
    static std::atomic<uint64_t> conexoes{0};
    FConexao = ++conexoes;
    const int rc = sqlite3_open_v2(QDir::toNativeSeparators(FCaminho).toUtf8().constData(), &FConn,
                                   modo | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = MensagemSqlite(FConn, rc);
        Fechar();
        throw EBanco(msg, rc & 0xff);
    }
    sqlite3_extended_result_codes(FConn, 0);
    try {
        Abrir(QStringLiteral("PRAGMA busy_timeout=5000"));
    } catch (...) {
        Fechar();
        throw;
    }
}

void TBanco::AbrirExistente(const QString& caminho) {
    Conectar(caminho, SQLITE_OPEN_READWRITE);
}

void TBanco::Inicializar(const QString& caminho) {
    Conectar(caminho, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // Tudo o que pode recusar o arquivo vem antes da primeira escrita, e o esquema inteiro vai
        // numa transação só: um arquivo recusado sai daqui exatamente como entrou.
        VerificarArquivo();
        // Com a conferência em fundo o arquivo já está na versão atual, em WAL: preparar o esquema
        // não mudaria nada, e só esperaria por ela.
        if (!FConferencia.valid()) PrepararEsquema();
        // A troca para WAL já grava no cabeçalho: só com o arquivo aceito e pronto.
        Abrir(QStringLiteral("PRAGMA journal_mode=WAL"));
        // 32 MiB de páginas em memória (o padrão é 2 MiB): num banco de dez anos as listas relidas
        // a cada visita ficam na memória em vez de voltar ao disco.
        Abrir(QStringLiteral("PRAGMA cache_size=-32768"));
        // Leitura pelo mapa de memória (até 256 MiB do arquivo): a primeira leitura de cada página
        // não passa por uma chamada ao sistema e uma cópia; a partida com o painel de um banco
        // grande cai pela metade. As gravações continuam pelo caminho normal.
        Abrir(QStringLiteral("PRAGMA mmap_size=268435456"));
    } catch (...) {
        Fechar();
        throw;
    }
}

// A conferência de fundo usa uma conexão própria, só de leitura; o resultado fica para quem for
// gravar (AguardarConferencia) e, quando é ruim, vai também para a interface.
void TBanco::ConferirEmFundo() {
    auto promessa = std::make_shared<std::promise<bool>>();
    FConferencia = promessa->get_future().share();
    auto nova = std::make_shared<TConferenciaFundo>();
    FFundo = nova;
    const QByteArray caminho = QDir::toNativeSeparators(FCaminho).toUtf8();
    const QString mensagem = MensagemDanificado();
    // O trabalho guarda a si mesmo só por ponteiro fraco: a tarefa não mantém viva a estrutura que a
    // inicia.
    std::weak_ptr<TConferenciaFundo> fraco = nova;
    nova->Trabalho = [promessa, fraco, caminho, mensagem] {
        const std::shared_ptr<TConferenciaFundo> fundo = fraco.lock();
        sqlite3* conn = nullptr;
        bool ok = false;
        if (fundo &&
            sqlite3_open_v2(caminho.constData(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(conn, 5000);
            // Um sqlite3_interrupt antes de o passo começar não vale; este pega esse intervalo
            // (e a saída do programa sem fechar o banco).
            fundo->Linha = QThread::currentThread();
            sqlite3_progress_handler(
                conn, 1,
                [](void* f) -> int {
                    const auto* c = static_cast<TConferenciaFundo*>(f);
                    return c->Cancelada || c->Linha->isInterruptionRequested() ? 1 : 0;
                },
                fundo.get());
            int rc = SQLITE_INTERRUPT;
            sqlite3_stmt* stmt = nullptr;
            {
                std::lock_guard<std::mutex> trava(fundo->Trava);
                if (!fundo->Cancelada) {
                    fundo->Conn = conn;
                    rc = sqlite3_prepare_v2(conn, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
                }
            }
            const auto avisar = [](TEtapaConferencia etapa) {
                if (TBanco::AoConferirEmFundo) TBanco::AoConferirEmFundo(etapa);
            };
            if (rc == SQLITE_OK) {
                avisar(TEtapaConferencia::ecComecou);
                rc = sqlite3_step(stmt);
                avisar(rc == SQLITE_INTERRUPT ? TEtapaConferencia::ecInterrompida
                                              : TEtapaConferencia::ecTerminou);
            }
            if (rc == SQLITE_ROW) {
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                ok = texto && qstrcmp(texto, "ok") == 0;
            } else {
                // Interrompida porque o banco fechou (o programa saindo): nada a dizer.
                ok = rc == SQLITE_INTERRUPT;
            }
            sqlite3_finalize(stmt);
            std::lock_guard<std::mutex> trava(fundo->Trava);
            fundo->Conn = nullptr;
        }
        sqlite3_close_v2(conn);
        if (!fundo) ok = true; // o banco já fechou: ninguém espera o resultado
        promessa->set_value(ok);
        if (!ok)
            PostarNaInterface([mensagem] {
                if (TBanco::AoAcharDanificado) TBanco::AoAcharDanificado(mensagem);
            });
    };
    // O relógio é da linha da interface (o banco pode abrir em outra, na partida): ela o liga quando
    // chega a vez dele na fila de eventos, como o relógio correria de qualquer jeito.
    PostarNaInterface([fraco] {
        QTimer::singleShot(AtrasoConferenciaEmFundoMs, QCoreApplication::instance(), [fraco] {
            if (const std::shared_ptr<TConferenciaFundo> f = fraco.lock()) f->Iniciar();
        });
    });
}

void TBanco::AguardarConferencia() {
    if (!FConferencia.valid()) return;
    if (FFundo) FFundo->Iniciar();
    const bool ok = FConferencia.get();
    if (ok) FConferencia = {};
    if (!ok) throw EBanco(MensagemDanificado(), SQLITE_CORRUPT);
}

void TBanco::Rastrear(TRastro aoRodar) {
    FRastro = std::move(aoRodar);
    if (!FConn) return;
    if (!FRastro) {
        sqlite3_trace_v2(FConn, 0, nullptr, nullptr);
        return;
    }
    sqlite3_trace_v2(
        FConn, SQLITE_TRACE_STMT,
        [](unsigned, void* contexto, void* p, void*) -> int {
            auto* stmt = static_cast<sqlite3_stmt*>(p);
            if (char* sql = sqlite3_expanded_sql(stmt)) {
                static_cast<TBanco*>(contexto)->FRastro(QString::fromUtf8(sql));
                sqlite3_free(sql);
            }
            return 0;
        },
        this);
}

QString TBanco::MensagemDanificado() const {
    return QStringLiteral("O arquivo do banco de dados está danificado e não pode ser usado.\n"
                          "Restaure o backup mais recente. O arquivo não foi alterado; guarde uma cópia dele "
                          "caso seja preciso recuperar algo.\n\nArquivo: %1")
        .arg(QDir::toNativeSeparators(FCaminho));
}

void TBanco::VerificarArquivo() {
    const QString arquivo = QDir::toNativeSeparators(FCaminho);
    const QString danificado = MensagemDanificado();
    int64_t versao = 0;
    try {
        // Ler o esquema já recusa um cabeçalho que não é de banco e um arquivo cortado no começo.
        if (ColunaExiste(QStringLiteral("sistema"), QStringLiteral("versao")))
            versao = ValorParaInteiro(Escalar(QStringLiteral("SELECT COALESCE(MAX(versao),0) FROM sistema")));
        // quick_check percorre todas as páginas sem gravar nada. Num arquivo grande que já está na
        // versão atual (nada a migrar), ele roda em fundo enquanto a janela abre.
        if (versao == VersaoEsquema && QFileInfo(FCaminho).size() >= TamanhoConferenciaEmFundo &&
            ValorParaTexto(Escalar(QStringLiteral("PRAGMA journal_mode"))) == QLatin1String("wal"))
            ConferirEmFundo();
        else if (ValorParaTexto(Escalar(QStringLiteral("PRAGMA quick_check(1)"))) != QLatin1String("ok"))
            throw EBanco(danificado, SQLITE_CORRUPT);
    } catch (const EBanco& e) {
        if (e.Codigo() == SQLITE_CORRUPT || e.Codigo() == SQLITE_NOTADB) throw EBanco(danificado, e.Codigo());
        throw;
    }
    if (versao > VersaoEsquema)
        throw EBanco(QStringLiteral("Este banco de dados foi gravado por uma versão mais nova do programa "
                                    "e não pode ser aberto por esta.\n"
                                    "Instale a versão mais recente do programa, ou restaure um backup feito "
                                    "nesta versão. O arquivo não foi alterado.\n\nArquivo: %1")
                         .arg(arquivo));
}

int TBanco::Versao() {
    return static_cast<int>(
        ValorParaInteiro(Escalar(QStringLiteral("SELECT COALESCE(MAX(versao),0) FROM sistema"))));
}

namespace {

QStringList NomesDasColunas(sqlite3_stmt* s) {
    const int n = sqlite3_column_count(s);
    QStringList colunas;
    colunas.reserve(n);
    for (int i = 0; i < n; ++i)
        colunas << QString::fromUtf8(sqlite3_column_name(s, i));
    return colunas;
}

} // namespace

void TBanco::Percorrer(const QString& sql, const TParametros& params,
                       const std::function<void(const TConsulta& linha)>& aoLer) {
    TComando cmd(*this, sql, params);
    sqlite3_stmt* s = cmd.Stmt();
    TConsulta linha = TConsulta::DeCelulas(NomesDasColunas(s),
                                           std::vector<TValor>(static_cast<size_t>(sqlite3_column_count(s))));
    std::vector<TTextosDaColuna> textos(linha.FCelulas.size());
    while (cmd.Passo()) {
        for (size_t i = 0; i < linha.FCelulas.size(); ++i)
            linha.FCelulas[i] = LerColuna(s, static_cast<int>(i), &textos[i]);
        aoLer(linha);
    }
}

TConsulta TBanco::Abrir(const QString& sql, const TParametros& params) {
    TComando cmd(*this, sql, params);
    sqlite3_stmt* s = cmd.Stmt();
    QStringList colunas = NomesDasColunas(s);
    const int n = static_cast<int>(colunas.size());
    std::vector<TTextosDaColuna> textos(static_cast<size_t>(n));
    std::vector<TValor> celulas;
    while (cmd.Passo())
        for (int i = 0; i < n; ++i)
            celulas.push_back(LerColuna(s, i, &textos[static_cast<size_t>(i)]));
    return TConsulta::DeCelulas(std::move(colunas), std::move(celulas));
}

int64_t TBanco::Exec(const QString& sql, const TParametros& params) {
    AguardarConferencia(); // nada se grava num arquivo antes de ele ser dado como bom
    TComando cmd(*this, sql, params);
    const int64_t antes = sqlite3_total_changes64(FConn);
    while (cmd.Passo()) {
    }
    // Comandos que não alteram linhas (DDL, PRAGMA) não devem herdar a contagem do anterior.
    return sqlite3_total_changes64(FConn) == antes ? 0 : sqlite3_changes64(FConn);
}

TValor TBanco::Escalar(const QString& sql, const TParametros& params) {
    TComando cmd(*this, sql, params);
    if (sqlite3_column_count(cmd.Stmt()) == 0 || !cmd.Passo()) return TValor();
    return LerColuna(cmd.Stmt(), 0);
}

QString TBanco::MarcaDeMudanca() {
    // As duas contagens recomeçam numa conexão nova (um backup restaurado, o banco reaberto no mesmo
    // lugar): o número da conexão entra na marca para que ela nunca repita a de antes.
    const int64_t outras = ValorParaInteiro(Escalar(QStringLiteral("PRAGMA data_version")));
    return QString::number(FConexao) + QLatin1Char(':') + QString::number(outras) + QLatin1Char(':') +
           QString::number(sqlite3_total_changes64(FConn));
}

int64_t TBanco::UltimoId() {
    return ValorParaInteiro(Escalar(QStringLiteral("SELECT last_insert_rowid()")));
}

void TBanco::IniciarTransacao() {
    Exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void TBanco::Confirmar() {
    Exec(QStringLiteral("COMMIT"));
}

bool TBanco::EmTransacao() const {
    return FConn && !sqlite3_get_autocommit(FConn);
}

void TBanco::Desfazer() {
    if (EmTransacao()) Exec(QStringLiteral("ROLLBACK"));
}

TTransacao::TTransacao(TBanco& banco) : FBanco(banco), FInterna(banco.EmTransacao()) {
    if (FInterna)
        FBanco.Exec(QStringLiteral("SAVEPOINT interna"));
    else
        FBanco.IniciarTransacao();
}

TTransacao::~TTransacao() {
    if (FConfirmada) return;
    try {
        if (!FInterna) {
            FBanco.Desfazer();
        } else if (FBanco.EmTransacao()) {
            // Volta ao ponto e o tira da pilha: a de fora segue como estava antes desta.
            FBanco.Exec(QStringLiteral("ROLLBACK TO interna"));
            FBanco.Exec(QStringLiteral("RELEASE interna"));
        }
    } catch (...) {
    }
}

void TTransacao::Confirmar() {
    if (FInterna)
        FBanco.Exec(QStringLiteral("RELEASE interna"));
    else
        FBanco.Confirmar();
    FConfirmada = true;
}
