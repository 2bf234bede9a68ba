// Ferramentas de linha de comando com as mesmas regras do programa (tools/*.sh as chamam):
//   osv_ferramentas cifrar                      senha da entrada padrão -> texto cifrado (Config.ini)
//   osv_ferramentas backup <pasta> <base> [copia]   backup verificado, mantém os 30 últimos
//   osv_ferramentas restaurar <arquivo.fbk> <nova/BASE.FDB>
// Servidor: usuário e senha em ISC_USER/ISC_PASSWORD (papel em OSV_PAPEL, se houver).
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/u_Aplicacao.h"
#include "core/u_Backup.h"
#include "util/u_alicerce_com.h"

namespace {
int executar(const QStringList& args)
{
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    const QString comando = args.value(0);
    if (comando == QLatin1String("cifrar") && args.size() == 1) {
        const QString senha = QTextStream(stdin).readLine();
        if (senha.isEmpty()) {
            erro << "cifrar: senha vazia\n";
            return 1;
        }
        saida << Crypt(QStringLiteral("C"), senha) << '\n';
        return 0;
    }
    if (comando == QLatin1String("backup") && (args.size() == 3 || args.size() == 4)) {
        TOrigemBackup origem;
        origem.local = args.at(2);
        origem.usuario = qEnvironmentVariable("ISC_USER");
        origem.senha = qEnvironmentVariable("ISC_PASSWORD");
        origem.papel = qEnvironmentVariable("OSV_PAPEL");
        const TResultadoBackup r = FazerBackupVerificado(args.at(1), origem, args.value(3));
        for (const QString& aviso : r.avisos)
            erro << "backup: " << aviso << '\n';
        if (!r.verificado) {
            erro << "backup: " << r.erro << '\n';
            return 1;
        }
        saida << r.arquivo << '\n';
        return 0;
    }
    if (comando == QLatin1String("restaurar") && args.size() == 3) {
        const QString falha = RestaurarBackup(args.at(1), args.at(2), qEnvironmentVariable("ISC_USER"));
        if (!falha.isEmpty()) {
            erro << "restaurar: " << falha << '\n';
            return 1;
        }
        return 0;
    }
    erro << "uso: osv_ferramentas cifrar | backup <pasta> <base> [copia] | restaurar <arquivo.fbk> <nova base>\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    PrepararAmbienteFirebird();
    QCoreApplication app(argc, argv);
    const int codigo = executar(app.arguments().mid(1));
    EsperarMotorEmbutido();
    return codigo;
}
