#pragma once

#include "data/config.h"
#include "data/consulta.h"
#include "data/valor.h"
#include "platform/erro.h"

#include <QHash>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

// Falha do banco de dados, com o código primário do SQLite (0 quando não veio dele), para quem
// precisa distinguir disco cheio de arquivo danificado.
class EBanco : public EFilavanto {
public:
    explicit EBanco(QString mensagem, int codigo = 0) : EFilavanto(std::move(mensagem)), FCodigo(codigo) {}
    int Codigo() const noexcept { return FCodigo; }

private:
    int FCodigo = 0;
};

// O objeto do banco: dono da única conexão com o arquivo SQLite. Abre e prepara o arquivo,
// leva o esquema à versão atual e oferece os poucos atalhos de consulta que o resto do
// programa usa. Os parâmetros nomeados (":id") recebem os valores na ordem em que os nomes
// aparecem pela primeira vez no texto do comando.
// Uma coluna que uma versão do esquema acrescenta a uma tabela que já existia.
struct TColunaNova {
    const char* Tabela;
    const char* Nome;
    const char* Definicao;
};

class TBanco {
public:
    TBanco();
    ~TBanco();
    TBanco(const TBanco&) = delete;
    TBanco& operator=(const TBanco&) = delete;

    // Vazio: o "banco.db" da pasta de dados.
    void Inicializar(const QString& caminho = {});
    // O arquivo que já existe, como está: sem a verificação da partida nem o preparo do esquema, e sem
    // criar nada. Para copiá-lo (o VACUUM INTO lê todas as linhas e recusa um arquivo danificado).
    void AbrirExistente(const QString& caminho = {});

    TConsulta Abrir(const QString& sql, const TParametros& params = {});
    // As mesmas linhas, uma de cada vez, sem guardá-las: `aoLer` recebe uma consulta de uma linha só,
    // a atual, válida só durante a chamada. Para listas de centenas de milhares de linhas que vão
    // direto para a tela: a cópia inteira do resultado não chega a existir.
    void Percorrer(const QString& sql, const TParametros& params,
                   const std::function<void(const TConsulta& linha)>& aoLer);
    int64_t Exec(const QString& sql, const TParametros& params = {});
    TValor Escalar(const QString& sql, const TParametros& params = {});
    int64_t UltimoId();
    // Muda sempre que alguma linha do banco mudou: por esta conexão (sqlite3_total_changes) ou
    // confirmada por outra, de outro processo (PRAGMA data_version). Igual, nada mudou.
    QString MarcaDeMudanca();

    void IniciarTransacao();
    void Confirmar();
    void Desfazer(); // só desfaz quando há transação aberta
    bool EmTransacao() const;

    TConfig Config();
    void SalvarConfig(const TConfig& c);

    const QString& Caminho() const { return FCaminho; }

    // Arquivos a partir deste tamanho (bytes) são conferidos página a página numa tarefa de fundo,
    // com uma conexão só de leitura, enquanto a janela abre; até o fim da conferência nenhuma
    // gravação passa (Exec espera por ela), de modo que um arquivo danificado continua intacto.
    // Menores, e os que ainda precisam mudar de esquema, são conferidos antes de tudo.
    static inline qint64 TamanhoConferenciaEmFundo = 64LL * 1024 * 1024;
    // A conferência de fundo começa este tempo depois de o banco abrir, com a janela já pintada
    // (num computador de dois núcleos ela disputaria a partida); a primeira gravação a adianta.
    static inline int AtrasoConferenciaEmFundoMs = 1500;
    // Chamada na thread da interface quando a conferência de fundo acha o arquivo danificado
    // (a mensagem para o usuário); a partida mostra e fecha o programa.
    static inline std::function<void(const QString&)> AoAcharDanificado;
    // Para os testes verem a conferência de fundo por dentro: chamada na tarefa dela quando a
    // varredura começa e quando termina (até o fim, ou interrompida porque o banco fechou).
    enum class TEtapaConferencia { ecComecou, ecTerminou, ecInterrompida };
    static inline std::function<void(TEtapaConferencia)> AoConferirEmFundo;
    // Espera a conferência de fundo, se houver; lança EBanco com a mensagem de arquivo danificado.
    void AguardarConferencia();

    // Chamada a cada comando rodado, com os parâmetros já escritos no texto (para repetir os
    // mesmos comandos no shell do sqlite3 e comparar). Vazia desliga.
    using TRastro = std::function<void(const QString& sql)>;
    void Rastrear(TRastro aoRodar);

    // 7: a ordem das próximas entregas no índice; 8: conferência, estornos e modo de teste nas cobranças;
    // 9: canais de venda com as tarifas datadas, e as tarifas, o preço mínimo e a taxa de preparação
    // gravados no documento; 11: o livro dos pagamentos (o valor recebido de antes migrado), os lembretes
    // de cobrança, o MEI com os limites datados, a data da última mudança e a nota fiscal do documento e o
    // tipo de receita do item e do produto
    // 10: o estoque de filamento (bobinas, o livro dos movimentos com o estoque de antes como
    // primeira linha, o estoque mínimo e a marca da produção no pedido); 12: o resumo das listas
    // (quantos e quanto por tipo e situação, pelos gatilhos), os índices do nome do cliente, do total
    // e das bobinas em uso, e os dois juntos num banco que já estava no 10 ou no 11
    // 13: a fila de produção (expediente, feriados, pós-processamento, impressoras que imprimem
    // sozinhas e a ordem dos trabalhos); 14: os índices dos pedidos em andamento pela entrega e dos
    // pedidos da fila de produção, o saldo no resumo e os índices das esperas de "A receber"; 15: as
    // horas das impressoras (o livro e o contador), o plano de manutenção com as sugestões e o que foi
    // feito, as impressões que falharam e o custo delas no pedido; 16: o resumo dos pedidos em andamento
    // por dia de entrega (no lugar do índice deles do 14); 17: o resumo dos pedidos por mês de emissão;
    // 18: o índice dos que têm saldo com tudo o que "A receber" mostra do documento
    static constexpr int VersaoEsquema = 18;
    int Versao();

private:
    class TComando;

    void Conectar(const QString& caminho, int modo);
    void Fechar();
    sqlite3_stmt* Preparar(const QString& sql);
    void Liberar(sqlite3_stmt* stmt);
    [[noreturn]] void Falhar(int codigo);
    void Vincular(sqlite3_stmt* stmt, const TParametros& params);

    bool TabelaExiste(const QString& nome);
    bool ColunaExiste(const QString& tabela, const QString& coluna);
    void VerificarArquivo();
    void ConferirEmFundo();
    QString MensagemDanificado() const;
    void PrepararEsquema();
    void CriarEstrutura();
    void InserirDadosIniciais();
    void CriarCanais();
    void SemearCanais();
    void CriarPagamentos();
    void CriarResumoDocumentos();
    void CriarEstoque();
    void AbrirSaldosDeEstoque();
    void CriarFila();
    void CriarHoras();
    void CriarResumoEntrega();
    void CriarResumoMes();
    // Um resumo de `documento` mantido por três gatilhos (tg_<Gatilhos>_inclusao, _exclusao e _mudanca,
    // este nas ColunasMudanca): a tabela, os gatilhos e, se algum faltava, o resumo refeito do que há.
    struct TResumoComGatilhos {
        const char* Tabela;
        const char* Gatilhos;
        QString Criar;
        QString ColunasMudanca;
        QString (*Mover)(const char* linha, int sinal); // a linha entra (+1) ou sai (−1) do resumo
        QString Refazer;                                // o INSERT ... SELECT do resumo inteiro
    };
    void CriarResumoComGatilhos(const TResumoComGatilhos& resumo);
    // Acrescenta as colunas que faltam (nomes e definições das tabelas do próprio programa, nunca de fora).
    void AcrescentarColunas(std::span<const TColunaNova> colunas);
    void SemearPlanosDeManutencao();
    void MigrarLegado();
    void RenomearTabela(const QString& de, const QString& para);
    void ExcluirTabela(const QString& nome);

    sqlite3* FConn = nullptr;
    uint64_t FConexao = 0; // o número desta conexão no processo (cada Conectar ganha um novo)
    QString FCaminho;
    QHash<QString, sqlite3_stmt*> FPreparados; // comandos já preparados, reaproveitados
    TRastro FRastro;
    std::shared_future<bool> FConferencia; // válida enquanto a conferência de fundo não foi cobrada
    std::shared_ptr<struct TConferenciaFundo> FFundo; // para fechar o banco interrompê-la
};

// O único banco do programa, criado na partida e usado por todos os serviços.
extern TBanco* Banco;

// Transação com desfazer automático: se o escopo termina sem Confirmar (por exceção),
// a transação é desfeita. Aberta dentro de outra (um serviço que grava chamado por outro que já
// abriu a sua), vira um ponto de salvamento: desfeita, volta só o que ela fez; confirmada, o que
// ela fez fica à espera da de fora, que confirma ou desfaz tudo junto.
class TTransacao {
public:
    explicit TTransacao(TBanco& banco);
    ~TTransacao();
    void Confirmar();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

private:
    TBanco& FBanco;
    bool FInterna = false;
    bool FConfirmada = false;
};
