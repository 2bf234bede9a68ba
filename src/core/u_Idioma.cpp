#include "core/u_Idioma.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

QLocale PortuguesDoBrasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Textos que o Qt mostra e a tradução pt_BR dele não traz (contexto, texto em inglês).
class TTraducoesProprias : public QTranslator
{
public:
    explicit TTraducoesProprias(QObject* pai) : QTranslator(pai)
    {
        // coluna "Tipo" da escolha de arquivo
        m_textos.insert(chave("QAbstractFileIconProvider", "Folder"), QStringLiteral("Pasta"));
        m_textos.insert(chave("QAbstractFileIconProvider", "Drive"), QStringLiteral("Unidade"));
        m_textos.insert(chave("QAbstractFileIconProvider", "Shortcut"), QStringLiteral("Atalho"));
    }

    bool isEmpty() const override { return m_textos.isEmpty(); }

    QString translate(const char* contexto, const char* texto, const char* /*desambiguacao*/, int /*n*/) const override
    {
        return m_textos.value(chave(contexto, texto));
    }

private:
    static QString chave(const char* contexto, const char* texto)
    {
        return QString::fromUtf8(contexto) + QChar(0x1F) + QString::fromUtf8(texto);
    }

    QHash<QString, QString> m_textos;
};

QStringList g_carregadas;

} // namespace

void PrepararLocaleDoSistema()
{
    // O Qt lê o locale do sistema destas variáveis uma vez só; a escolha de arquivo mostra datas e
    // tamanhos por ele, e o CUPS traduz pelo LANG o que devolve.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    qputenv("LANGUAGE", "pt_BR:pt");
}

void InstalarPortugues()
{
    // Dinheiro, quantidades e datas são brasileiros: as telas, a leitura do que se digita e as
    // impressões seguem o locale padrão, que não depende mais do LANG da estação.
    QLocale::setDefault(PortuguesDoBrasil());

    auto* app = QCoreApplication::instance();
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase cobre os módulos que o programa usa (Widgets, PrintSupport, Sql, Network)
    auto* qt = new QTranslator(app);
    if (qt->load(PortuguesDoBrasil(), QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
        QCoreApplication::installTranslator(qt);
        g_carregadas = QStringList{qt->filePath()};
    } else {
        delete qt;
        std::fprintf(stderr, "osvendas: traduções do Qt não encontradas em %s (pacote qt6-translations-l10n)\n",
                     qPrintable(pasta));
    }
    // as nossas por último: o Qt consulta primeiro o tradutor instalado por último
    QCoreApplication::installTranslator(new TTraducoesProprias(app));
}

QStringList TraducoesDoQtCarregadas()
{
    return g_carregadas;
}
