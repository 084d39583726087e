// The 9ft table: its cloth, the row of lamps over it, and its meshes.
texture txtr_tissue < string file = "tissue_9ft.png"; int autouse = 1; >;
float3 TableCentre = { 787.4, 0.0, 1422.4 };
float LampSpacing = 820.0;

mesh TableSlate_9ft < string file = "TableSlate_9ft"; >;
mesh CushionLongA_9ft < string file = "CushionLongA_9ft"; >;
mesh CushionLongB_9ft < string file = "CushionLongB_9ft"; >;
mesh CushionShort_9ft < string file = "CushionShort_9ft"; >;
mesh CoatCorner_9ft < string file = "CoatCorner_9ft"; >;
mesh CoatMiddle_9ft < string file = "CoatMiddle_9ft"; >;
mesh RailLong_9ft < string file = "RailLong_9ft"; >;
mesh RailShort_9ft < string file = "RailShort_9ft"; >;
mesh Apron_9ft < string file = "Apron_9ft"; >;
mesh Leg_9ft < string file = "Leg_9ft"; >;
