#pragma once
// Ordem de serviço completa (Tfrel_Impressao_OS, relatório QRP_OS): A4 deitada, duas metades
// iguais lado a lado (a via do cliente à esquerda, a da loja com a declaração à direita).
// Aqui também o que as quatro impressões da OS têm em comum: as dez condições do aparelho e os
// campos de V_IMPRESSAO_OS como saem no papel.
#include <QSqlRecord>
#include <QVector>

#include "core/u_ModuloDados.h"
#include "printing/u_CamposImpressao.h"
#include "printing/u_Relatorio.h"

// Uma condição do aparelho na entrada: a coluna, o rótulo da OS completa e o texto das estreitas.
struct TCondicaoOS
{
    QString coluna;
    QString rotulo;
    QString textoEstreito;
};

// As dez, na ordem de impressão: as cinco da coluna da esquerda, depois as cinco da direita.
const QVector<TCondicaoOS>& CondicoesOS();
// "S" na coluna: a condição foi encontrada na entrada; qualquer outro valor, não.
bool CondicaoMarcada(const QSqlRecord& os, const TCondicaoOS& condicao);
// Compacta e recibo: "[X] Sem Chip" ou "[ ] Sem Chip".
QString TextoCondicaoEstreita(const QSqlRecord& os, const TCondicaoOS& condicao);

// "AUTORIZO A VENDA OU DOAÇÃO ... ATÉ : " com o prazo de retirada (sem prazo, termina no ": ").
QString TextoAutorizacaoDescarte(const QSqlRecord& os);

// 'linhas': as de V_IMPRESSAO_OS da OS (uma por serviço); o logo vem de var_LOGO, se o arquivo existir.
TRelatorio RelatorioOS(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa);
