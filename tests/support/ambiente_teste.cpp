/*
 * Sets up and tears down one test's environment. The constructor copies a template Firebird
 * database, or its demo variant, into a fresh temporary directory and fills an app folder with the
 * program's resource images and a Config.ini. It then points the program's application-folder and
 * dialog hooks at these before building the data module. The SQL helpers forward to that module,
 * so they need criarModulo to have succeeded. The destructor resets the global hooks, including
 * the clock and station name, so the next test starts clean.
 */
#include "support/ambiente_teste.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

#include "core/u_Backup.h"
#include "core/u_Relogio.h"
#include "customers/u_FilaDaBusca.h"

AmbienteTeste::AmbienteTeste(const OpcoesAmbiente& opcoes)
{
    m_pastaApp = m_dir.path() + QStringLiteral("/app/");
    QDir().mkpath(m_pastaApp);
    m_base = m_dir.path() + QStringLiteral("/BASE.FDB");
    // The demo variant only swaps the "/modelo/" path segment for "/modelo_demo/" in the template
    // path; the file name stays the same.
    const QString modelo = opcoes.demo ? QStringLiteral(OSV_BASE_MODELO).replace(QStringLiteral("/modelo/"),
                                                                                   QStringLiteral("/modelo_demo/"))
                                       : QStringLiteral(OSV_BASE_MODELO);
    if (!QFile::copy(modelo, m_base))
        qFatal("não foi possível copiar a base modelo %s", qPrintable(modelo));
    // Gives the owner read and write on the copy, whatever permissions it was copied with, so the
    // database file can be written.
    QFile::setPermissions(m_base, QFile::ReadOwner | QFile::WriteOwner);

    // figuras que o programa procura na pasta do executável
    const QDir figuras(pastaFontes() + QStringLiteral("/resources/pasta_programa"));
    for (const QString& nome : figuras.entryList(QDir::Files))
        QFile::copy(figuras.filePath(nome), m_pastaApp + nome);

    FixarPastaAplicacao(m_pastaApp);
    InstalarDialogos(&m_dialogos);
    if (opcoes.escreverConfig)
        escreverConfig({QStringLiteral("[CONEXAO]"), QStringLiteral("StrCon=") + m_base,
                        QStringLiteral("Modulo=C0M_ORDEM_DE_SERVICO"), QStringLiteral("Preview_na_Venda=SIM"),
                        QStringLiteral("[APARENCIA]"), QStringLiteral("Estilo=Amakrits")});
    if (opcoes.criarModulo && !criarModulo())
        qFatal("módulo de dados não conectou: %s", qPrintable(m_dialogos.ultimaMensagem()));
}

AmbienteTeste::~AmbienteTeste()
{
    // Drops the module first, while the dialogs and application folder it was built with are still
    // installed.
    m_modulo.reset();
    InstalarDialogos(nullptr);
    FixarPastaAplicacao(QString());
    FixarRelogio(QDateTime());
    FixarNomeDaEstacao(QString());
}

bool AmbienteTeste::criarModulo()
{
    // Destroys any old module before the new one is built, so two never exist at once.
    m_modulo.reset();
    m_modulo = std::make_unique<TModuloDados>();
    return m_modulo->ok();
}

void AmbienteTeste::escreverConfig(const QStringList& linhas)
{
    QFile arquivo(m_pastaApp + QStringLiteral("Config.ini"));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("não foi possível escrever Config.ini");
    // Lines are joined with CRLF plus a trailing CRLF: {"[A]","B=1"} is written as
    // "[A]\r\nB=1\r\nB".
    arquivo.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void AmbienteTeste::exec(const QString& sql, const TParametros& parametros)
{
    m_modulo->Executar({sql}, parametros);
}

QVariant AmbienteTeste::valor(const QString& sql, const TParametros& parametros)
{
    return m_modulo->LerValor({sql}, parametros);
}

QVector<QSqlRecord> AmbienteTeste::registros(const QString& sql, const TParametros& parametros)
{
    return m_modulo->LerRegistros({sql}, parametros);
}

QString AmbienteTeste::pastaFontes()
{
    return QStringLiteral(OSV_PASTA_FONTES);
}

int AmbienteTeste::passarFilaDaBusca()
{
    const QString nome = QStringLiteral("FilaDaBuscaTeste");
    int feitos = -1;
    {
        QString erro;
        QSqlDatabase db = AbrirConexaoAParte(nome, m_modulo->OrigemDoBackup(), &erro);
        if (db.isOpen())
            feitos = PassarFilaDaBusca(db, &erro);
        // This also covers a connection that never opened, where feitos is still -1.
        if (feitos < 0)
            qWarning("fila da busca: %s", qPrintable(erro));
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return feitos;
}
