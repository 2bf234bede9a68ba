#pragma once
// Fechamento do dia: ordens fechadas, ordens devolvidas e vendas do período, três relatórios A4
// num composto. A entrada "Relatorios" do catálogo (menu da janela principal) pede o período,
// reabre as consultas do módulo de dados e mostra o composto na tela.
#include <QDate>
#include <QSqlRecord>
#include <QVector>

#include "printing/u_Relatorio.h"

inline const QString kTituloFechamento = QStringLiteral("Relatório de Fechamento de Ordens de Serviço");

// "Período : 15/01/2026 à 02/02/2026" (data nula: vazia).
QString TextoDoPeriodo(const QDate& inicio, const QDate& fim);

// As linhas das três consultas de Relatorio_fechamento; devolve, nesta ordem,
// qrp_fechamento_de_Ordens_de_Servico, qrp_Ordens_Devolvidas e qrp_vendas.
QVector<TRelatorio> RelatorioFechamento(const QVector<QSqlRecord>& fechadas, const QVector<QSqlRecord>& devolvidas,
                                        const QVector<QSqlRecord>& vendas, const QString& periodo);
