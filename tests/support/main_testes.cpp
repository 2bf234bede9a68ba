/*
 * Runs the registered QObject test classes through QTest, one after another. A command-line word
 * equal to a registered class name selects that class, and every other word is passed on to QTest.
 * The exit code is 1 if any selected class reported failures.
 */
#include <QStringList>
#include <memory>

#include "core/u_Aplicacao.h"
#include "support/suporte.h"

std::vector<std::pair<const char*, suporte::FabricaDeTeste>>& suporte::testesRegistrados()
{
    // A function-local static, so registrations made during static initialization of other files
    // find the list already built.
    static std::vector<std::pair<const char*, FabricaDeTeste>> lista;
    return lista;
}

// Uso: tst_x [Classe ...] [opções do QTest]. Sem nome de classe, roda todas.
int main(int argc, char** argv)
{
    // Keeps a platform set by the caller, otherwise uses offscreen, and sets it before the
    // application object exists.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    PrepararAmbienteFirebird();
    TAplicacao app(argc, argv);
    app.setApplicationName(QStringLiteral("osvendas"));

    QStringList classes;
    QStringList argumentos{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool ehClasse = false;
        for (const auto& t : suporte::testesRegistrados())
            ehClasse = ehClasse || a == QLatin1String(t.first);
        (ehClasse ? classes : argumentos) << a;
    }
    int falhas = 0;
    for (const auto& t : suporte::testesRegistrados()) {
        if (!classes.isEmpty() && !classes.contains(QLatin1String(t.first)))
            continue;
        std::unique_ptr<QObject> teste(t.second());
        falhas += QTest::qExec(teste.get(), argumentos);
    }
    return falhas == 0 ? 0 : 1;
}
