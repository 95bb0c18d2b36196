// The formulas that keep a conventional personality consistent: which
// fields apply, the choice lists by band, model and option board, the tone
// and Ekto code pairs, the compander pair, the transmit frequency from the
// receive frequency, the default alias and the data-revert followers.
#pragma once

#include "platform/db/db.h"

// Applicability (801).
extern Am_Formula txApplicable;                 // not receive-only
extern Am_Formula rxOnlyApplicable;             // not transmit-only
extern Am_Formula txOnlyApplicable;             // mobile radios, not receive-only
extern Am_Formula rxRuvioApplicable;
extern Am_Formula rxNemraApplicable;
extern Am_Formula txRuvioApplicable;
extern Am_Formula txNemraApplicable;
extern Am_Formula cnvPerUnmuteMuteApplicable;
extern Am_Formula cnvPerRxHssSysApplicable;
extern Am_Formula cnvPerTxHssSysApplicable;
extern Am_Formula signalingSqApplicable;
extern Am_Formula ruvioNemraReqdApplicable;
extern Am_Formula scanApplicable;
extern Am_Formula rptrAccIdApplicable;
extern Am_Formula taApplicable;
extern Am_Formula noiseBlankerApplicable;
extern Am_Formula CnvoptnBoardFldsApplicable;
extern Am_Formula bDataRevertZoneIndexChange;     // 4274, mobile radios
extern Am_Formula bDataRevertZoneChannelChange;   // 4278, mobile radios

// Choices (906); each also sets its field's index.
extern Am_Formula makeTxInhOnBusyList;
extern Am_Formula makeCnvPerChanBwList;
extern Am_Formula makeCnvPerRefFreqList;
extern Am_Formula makeCnvPerEmphasisList;

// List indexes (907) and values (908).
extern Am_Formula matchRxRUVIOFreqToCode;
extern Am_Formula matchTxRUVIOFreqToCode;
extern Am_Formula matchRxRuvioCodeTOFreq;
extern Am_Formula matchTxRuvioCodeTOFreq;
extern Am_Formula cnvPerMapToCompressionType;   // on the expansion type
extern Am_Formula cnvPerMapToExpansionType;     // on the compression type
extern Am_Formula txFreqBasedOnRx;
extern Am_Formula getConvPerAliasRecName;

// The database part under key for a formula of field self: of the root
// above it when that holds the part, else of the root in use (a record
// prototype hangs from no root).
Am_Object CnvPerRootPart(const Am_Object& self, Am_Slot_Key key);

// The Ekto code list index (1..42, or 43 "**") of a tone in hertz. Tones are
// compared in whole tenths of a hertz, so a tone reached by stepping finds
// its code.
int EktoIndexForTone(double tone);
// The transmit frequency that follows a receive frequency by an offset text
// (MHz, C locale): rx + offset, clamped to [lower, upper] when those form a
// band, at whole hertz. False when the text is not a number.
bool TxFrequencyFromRx(double rx, const std::string& offsetText, double lower, double upper, double& tx);

// The signalling-system lists and their hidden references.
extern Am_Formula makeCnvPerRxHssList;
extern Am_Formula makeCnvPerTxHssList;
extern Am_Formula getCnvPerZuvSysRecRefIndexFromRxHssObj;
extern Am_Formula getCnvPerDtmfSysRecRefIndexFromRxHssObj;
extern Am_Formula getCnvPerPilvanSysRecRefIndexFromRxHssObj;
extern Am_Formula getCnvPerZuvSysRecRefIndexFromTxHssObj;
extern Am_Formula getCnvPerDtmfSysRecRefIndexFromTxHssObj;
extern Am_Formula getCnvPerPilvanSysRecRefIndexFromTxHssObj;
