// The 10ft table: its cloth, the row of lamps over it, and its meshes.
texture txtr_tissue < string file = "tissue_10ft.png"; int autouse = 1; >;
float3 TableCentre = { 838.2, 0.0, 1549.4 };
float LampSpacing = 950.0;

mesh TableSlate_10ft < string file = "TableSlate_10ft"; >;
mesh CushionLongA_10ft < string file = "CushionLongA_10ft"; >;
mesh CushionLongB_10ft < string file = "CushionLongB_10ft"; >;
mesh CushionShort_10ft < string file = "CushionShort_10ft"; >;
mesh CoatCorner_10ft < string file = "CoatCorner_10ft"; >;
mesh CoatMiddle_10ft < string file = "CoatMiddle_10ft"; >;
mesh RailLong_10ft < string file = "RailLong_10ft"; >;
mesh RailShort_10ft < string file = "RailShort_10ft"; >;
mesh Apron_10ft < string file = "Apron_10ft"; >;
mesh Leg_10ft < string file = "Leg_10ft"; >;
