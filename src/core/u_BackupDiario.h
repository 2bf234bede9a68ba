#pragma once
// O backup feito pelo programa: o diário, no primeiro login do dia (uma estação por dia num
// servidor), e o "Fazer backup agora". Roda numa linha própria: o balcão não espera.
// Config.ini, seção BACKUP: Pasta (padrão: "backups" ao lado da base), Copia (segunda pasta,
// opcional), Usuario/Senha (servidor: o usuário do backup, senha cifrada).
#include <QObject>
#include <QThread>
#include <memory>

#include "core/u_Backup.h"

struct TSituacaoBackup;

class TBackupDiario : public QObject
{
    Q_OBJECT
public:
    explicit TBackupDiario(QObject* parent = nullptr);
    ~TBackupDiario() override; // espera o backup em andamento terminar

    // Aviso do login (vazio quando está tudo em dia): o último verificado tem mais de dois dias,
    // ou a última tentativa falhou.
    static QString AvisoDoLogin(const TSituacaoBackup& situacao, const QDate& hoje);
    // Texto da barra de status.
    static QString TextoDaSituacao(const TSituacaoBackup& situacao);

    // Depois do login: começa o backup do dia se esta estação o pegar. true se começou.
    bool IniciarDoDia();
    // "Fazer backup agora": false se já há um backup rodando nesta estação ou não há acesso.
    bool FazerAgora();
    bool emAndamento() const { return m_linha != nullptr; }
    // Esta estação pode fazer backup (base local, ou servidor com o usuário do backup).
    bool podeFazer() const;

signals:
    void comecou();
    void terminou(const TResultadoBackup& resultado, bool manual);

private:
    void comecar(int codigo, bool manual);
    void aoTerminar();

    std::unique_ptr<QThread> m_linha;
    std::shared_ptr<TResultadoBackup> m_resultado;
    int m_codigo = 0;
    bool m_manual = false;
};
