#include "reports/ph/DataSetPipeline.h"

namespace norva::reports::ph {

void DataSetPipeline::first()
{
    report::DataSetPipeline::first();
    moved();
}

void DataSetPipeline::next()
{
    report::DataSetPipeline::next();
    moved();
}

void DataSetPipeline::moveTo(int recNo)
{
    report::DataSetPipeline::moveTo(recNo);
    moved();
}

void DataSetPipeline::moved()
{
    if (onMove_)
        onMove_(recNo(), recordCount());
}

}  // namespace norva::reports::ph
