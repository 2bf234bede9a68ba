#pragma once
// Partes internas do gerador de relatórios, comuns à paginação (u_Relatorio.cpp) e à pintura
// (u_DesenhoRelatorio.cpp). Quem monta relatórios usa só u_Relatorio.h.
#include <QFont>
#include <QGlyphRun>
#include <QList>

#include "printing/u_Relatorio.h"

// Medidas de texto independentes do dispositivo: uma "folha" de 1200 pontos por polegada,
// onde a dica de contorno quase não pesa. A pintura usa as linhas já decididas aqui.
constexpr int ResolucaoMedida = 1200;

struct TLinhaMontada
{
    double largura = 0;      // mm
    bool montada = false;    // false: texto com tabulação, pintado pelo texto
    QList<QGlyphRun> glifos; // na folha de medida, a partir do canto esquerdo do topo da linha
};

// A fonte do Qt de cada fonte do desenho, montada uma vez.
const QFont& FonteDoDesenho(const TFonte& fonte);
